// The confirmation's logic: what a row shows for a template profile, the reading of an
// entered size, the edits of a confirmed form and their rewrite into a profile file.
#include "gui/model/profile_edits.h"

#include <gtest/gtest.h>

#include "core/common/fileio.h"

namespace {

using namespace gui;
using confirm::Row;
using form::FieldKind;

TEST(FieldValue, ShowsTheFirstCandidateInTheRowsUnits) {
  struct Case {
    const char* profile;
    std::vector<KeyPath> candidates;
    std::string shown;
  } cases[] = {
      // half-points as the points they are: 五号 is 10.5, not 10
      {R"({"levels":{"body":{"sz":21}}})", {{"levels", "body", "sz"}}, "10.5"},
      {R"({"levels":{"body":{"sz":"24"}}})", {{"levels", "body", "sz"}}, "12"},
      {R"({"levels":{"body":{"sz":"12pt"}}})", {{"levels", "body", "sz"}}, "12pt"},
      {R"({"levels":{"body":{"size":"小四"}}})", {{"levels", "body", "sz"}, {"levels", "body", "size"}}, "小四"},
      // the template's own margins in twips, as centimetres
      {R"({"page":{"top":"1701"}})", {{"spec", "page", "top_cm"}, {"page", "top"}}, "3.00"},
      {R"({"page":{"top":"1440"}})", {{"spec", "page", "top_cm"}, {"page", "top"}}, "2.54"},
      {R"({"spec":{"page":{"top_cm":3.0}},"page":{"top":"1440"}})", {{"spec", "page", "top_cm"}, {"page", "top"}}, "3.0"},
      {R"({"page":{"top":"abc"}})", {{"page", "top"}}, "abc"},
      // the template style's raw line height, in the rule the style counts it by: lines
      // for Word's auto (stated or not), points for a height
      {R"({"body":{"line":"360","lineRule":""}})", {{"levels", "body", "line_val"}, {"body", "line"}}, "1.5"},
      {R"({"body":{"line":"300","lineRule":"auto"}})", {{"body", "line"}}, "1.25"},
      {R"({"body":{"line":"410","lineRule":"exact"}})", {{"body", "line"}}, "20"},
      {R"({"body":{"line":"500","lineRule":"atLeast"}})", {{"body", "line"}}, "25"},
      // a profile that kept no rule for it: the rule beside it, else Word's reading (lines)
      {R"({"body":{"line":"400","line_rule":"exact"}})", {{"body", "line"}}, "20"},
      {R"({"body":{"line":"360"}})", {{"levels", "body", "line_val"}, {"body", "line"}}, "1.5"},
      {R"({"body":{"line":"x","lineRule":""}})", {{"body", "line"}}, "x"},
      // a spacing counted in lines shows the number of lines, whichever key holds it
      {R"({"levels":{"body":{"line_rule":"auto","line_val":360}}})", {{"levels", "body", "line_val"}}, "1.5"},
      {R"({"body":{"line_rule":"auto","line":"288"}})", {{"levels", "body", "line_val"}, {"body", "line"}}, "1.2"},
      {R"({"levels":{"body":{"line_rule":"exact","line_val":25}}})", {{"levels", "body", "line_val"}}, "25"},
      // present: 0, false, {} and []; absent: null and ""
      {R"({"levels":{"body":{"indent_chars":0}}})", {{"levels", "body", "indent_chars"}}, "0"},
      {R"({"levels":{"body":{"indent_chars":""}},"spec":{"body":{"indent_chars":2}}})",
       {{"levels", "body", "indent_chars"}, {"spec", "body", "indent_chars"}}, "2"},
      {R"({"levels":{"reference":{}}})", {{"levels", "reference"}, {"reference"}}, "{}"},
      {R"({"levels":{"x":false}})", {{"levels", "x"}}, "false"},
      {R"({"levels":{"x":[]}})", {{"levels", "x"}}, "[]"},
      {R"({"levels":{"x":null},"spec":{"x":2.5}})", {{"levels", "x"}, {"spec", "x"}}, "2.5"},
      // a null or non-map step is passed over
      {R"({"spec":null,"headings":{"1":{"font":"黑体"}}})", {{"spec", "h1", "zh_font"}, {"headings", "1", "font"}}, "黑体"},
      {R"({"spec":{"h1":null}})", {{"spec", "h1", "zh_font"}}, ""},
      {R"({})", {{"levels", "body", "zh_font"}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(confirm::field_value(js::parse(c.profile), c.candidates), c.shown) << c.profile;
}

// The line-spacing rows name the unit their value is shown in, and a least height says so;
// an empty row is in points.
TEST(RowLabel, TheSpacingRowSaysLinesOrPoints) {
  const form::EditField& spacing = form::edit_fields()[2];
  ASSERT_EQ(spacing.label, "正文行距(磅)");
  const struct {
    const char* profile;
    const char* label;
    bool in_lines, at_least;
  } CASES[] = {
      {R"({"levels":{"body":{"line_rule":"auto","line_val":288}}})", "正文行距(倍)", true, false},
      {R"({"levels":{"body":{"line_rule":"single","line_val":240}}})", "正文行距(倍)", true, false},
      {R"({"levels":{"body":{"line_rule":"exact","line_val":20}}})", "正文行距(磅)", false, false},
      {R"({"levels":{"body":{"line_rule":"atLeast","line_val":25}}})", "正文行距(最小值，磅)", false, true},
      // the rule beside the candidate that holds the value decides
      {R"({"levels":{"body":{"line_rule":"atLeast"}},"spec":{"body":{"line_rule":"exact","line_val":20}}})",
       "正文行距(磅)", false, false},
      // the template style's raw line height, by its own rule
      {R"({"body":{"line":"360","lineRule":""}})", "正文行距(倍)", true, false},
      {R"({"body":{"line":"400","lineRule":"exact"}})", "正文行距(磅)", false, false},
      {R"({"body":{"line":"500","lineRule":"atLeast"}})", "正文行距(最小值，磅)", false, true},
      {R"({})", "正文行距(磅)", false, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.profile);
    const Json profile = js::parse(c.profile);
    EXPECT_EQ(confirm::row_label(profile, spacing), c.label);
    EXPECT_EQ(confirm::spacing_in_lines(profile, spacing.candidates), c.in_lines);
    EXPECT_EQ(confirm::spacing_at_least(profile, spacing.candidates), c.at_least);
  }
  EXPECT_EQ(confirm::row_label(js::parse(R"({"levels":{"body":{"line_rule":"auto","line_val":288}}})"),
                               form::edit_fields()[0]),
            "正文字体");
}

TEST(CnSizeToPt, ReadsNumbersAndSizeNames) {
  struct Case {
    std::optional<std::string_view> text;
    std::optional<double> points;
  } cases[] = {
      {std::nullopt, std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
      {" 12 ", 12}, {"10.5", 10.5}, {"１２", 12}, {"1e1", 10},
      {"五号", 10.5}, {"小四号", 12}, {"四号字", 14}, {"一号或二号", 26}, {"小初号", 36}, {"七号", 5.5},
      {"小七", std::nullopt}, {"小七号", std::nullopt}, {"12pt", std::nullopt}, {"inf", std::nullopt},
      {"0x10", std::nullopt}, {"abc", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(confirm::cn_size_to_pt(c.text), c.points) << c.text.value_or("<none>");
}

Row text_row(KeyPath first, std::string text, std::string initial = "") {
  return Row{{std::move(first)}, std::move(text), FieldKind::Text, std::move(initial)};
}

TEST(BuildEdits, OneRowGivesNoneOneOrTwoEdits) {
  struct Case {
    Row row;
    std::vector<Edit> edits;
  } cases[] = {
      {text_row({"levels", "body", "zh_font"}, " 宋体 "), {{{"levels", "body", "zh_font"}, "宋体"}}},
      // emptied, blank or unchanged: the extracted value stays
      {text_row({"levels", "body", "zh_font"}, "  ", "黑体"), {}},
      {text_row({"levels", "body", "zh_font"}, " 黑体", "黑体"), {}},
      // sizes as half-points, ties to even
      {text_row({"levels", "body", "sz"}, "小四号"), {{{"levels", "body", "sz"}, "24"}}},
      {text_row({"levels", "body", "sz"}, "五号"), {{{"levels", "body", "sz"}, "21"}}},
      {text_row({"levels", "body", "sz"}, "12.25"), {{{"levels", "body", "sz"}, "24"}}},
      {text_row({"levels", "body", "sz"}, "12.75"), {{{"levels", "body", "sz"}, "26"}}},
      {text_row({"levels", "body", "sz"}, "12pt"), {}},
      {text_row({"levels", "body", "sz"}, "小七"), {}},
      // numbers, with the companion key
      {text_row({"levels", "body", "indent_chars"}, "2"),
       {{{"levels", "body", "indent_chars"}, "2"}, {{"levels", "body", "indent_type"}, "first"}}},
      {text_row({"levels", "body", "line_val"}, "22"),
       {{{"levels", "body", "line_val"}, "22"}, {{"levels", "body", "line_rule"}, "exact"}}},
      // a least height stays one
      {Row{{{"levels", "body", "line_val"}}, "22", FieldKind::Text, "25", false, true},
       {{{"levels", "body", "line_val"}, "22"}, {{"levels", "body", "line_rule"}, "atLeast"}}},
      // a spacing row in lines writes 240ths of a line and keeps the rule "auto"
      {Row{{{"levels", "body", "line_val"}}, "1.5", FieldKind::Text, "1.2", true},
       {{{"levels", "body", "line_val"}, "360"}, {{"levels", "body", "line_rule"}, "auto"}}},
      {Row{{{"levels", "body", "line_val"}}, "2倍", FieldKind::Text, "1.2", true}, {}},
      {text_row({"levels", "body", "indent_chars"}, "2字符"), {}},
      {text_row({"spec", "page", "top_cm"}, "abc"), {}},
      {text_row({"spec", "page", "top_cm"}, "nan"), {}},
      // typed forms the fixer could misread are written as the plain decimal
      {text_row({"spec", "page", "top_cm"}, "2e1"), {{{"spec", "page", "top_cm"}, "20"}}},
      {text_row({"spec", "page", "top_cm"}, "２.５"), {{{"spec", "page", "top_cm"}, "2.5"}}},
      {text_row({"spec", "page", "top_cm"}, "-0.5"), {{{"spec", "page", "top_cm"}, "-0.5"}}},
      // alignment words as codes; a word without one as typed
      {Row{{{"levels", "1", "align"}}, "两端对齐", FieldKind::Align, "居中"}, {{{"levels", "1", "align"}, "both"}}},
      {Row{{{"levels", "1", "align"}}, "distribute", FieldKind::Align, ""}, {{{"levels", "1", "align"}, "distribute"}}},
      // the reference row only reports
      {Row{{{"levels", "reference"}}, "已提取x", FieldKind::Ref, "已提取"}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(confirm::build_edits({c.row}), c.edits) << c.row.text;
}

TEST(BuildEdits, KeepsRowOrder) {
  const auto edits = confirm::build_edits({text_row({"levels", "body", "line_val"}, "20"),
                                           text_row({"levels", "1", "zh_font"}, "黑体")});
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[2].path, (KeyPath{"levels", "1", "zh_font"}));
}

// The fixture has a null spec -> page; the rewrite keeps the file's key order, adds new
// keys last, and mirrors the margin in whole twips.
TEST(ApplyEdits, RewritesTheFixtureByteForByte) {
  Json profile = js::read_file("tests/gui/model/fixtures/confirm_profile.json");
  std::vector<Row> rows;
  for (const form::EditField& f : form::edit_fields()) {
    const std::string shown = confirm::field_value(profile, f.candidates);
    rows.push_back({f.candidates, shown, f.kind, shown});
  }
  auto set = [&](std::string_view label, std::string text) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (form::edit_fields()[i].label == label) rows[i].text = std::move(text);
  };
  set("页边距 上(厘米)", "2.5");
  set("首行缩进(字符)", "2");
  set("正文字号", "小四号");
  set("一级标题对齐", "两端对齐");
  set("页边距 下(厘米)", "abc");  // no edit
  set("正文字体", "");             // emptied: stays
  confirm::apply_edits(profile, confirm::build_edits(rows));
  EXPECT_EQ(js::dump(profile), fileio::read_file("tests/gui/model/fixtures/confirm_profile.golden.json"));
}

TEST(ApplyEdits, TwipsMirrorCutsTowardZeroAndSkipsNonNumbers) {
  Json profile = Json::object();
  confirm::apply_edits(profile, {{{"spec", "page", "left_cm"}, "3"}, {{"spec", "page", "right_cm"}, "x"}});
  EXPECT_EQ(js::dump_line(profile), R"({"spec": {"page": {"left_cm": "3", "left": "1701", "right_cm": "x"}}})");
}

}  // namespace
