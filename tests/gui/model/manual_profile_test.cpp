// The manual profile built from form values: sizes, line spacing, numbers, the Latin
// font default, the reference record, margins and the file name.
#include "gui/model/manual_profile.h"

#include <gtest/gtest.h>

#include "core/common/fileio.h"

namespace {

using namespace gui::manual;

// Both a size name and a number give the half-points together with the text as typed. 10.3 doubles
// to 20.6 and is cut to 20, 10.75 to 21.5 and 21, and 0.2 to 0.4, which is cut to 0 and so
// rejected.
TEST(MSz, SizeNamesAndNumbersAsHalfPoints) {
  using R = std::optional<std::pair<long long, std::string>>;
  struct Case {
    std::optional<std::string_view> text;
    R result;
  } cases[] = {
      {"五号", R{{21, "五号"}}}, {"初号", R{{84, "初号"}}}, {"小六", R{{13, "小六"}}},
      {"10.3", R{{20, "10.3"}}}, {"10.75", R{{21, "10.75"}}},  // cut, not rounded
      {"abc", std::nullopt}, {"", std::nullopt}, {std::nullopt, std::nullopt},
      {"0.2", std::nullopt},  // 0 half-points states nothing
      {"小七", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(m_sz(c.text), c.result) << c.text.value_or("<none>");
}

// The result is returned by value because the profile it is taken from is a temporary.
Json levels_of(const Json& values) { return build_manual_profile(values)["levels"]; }

// Form fields that cannot be read are dropped one by one, and a level left with nothing gets no
// entry: "1,5" loses only the spacing after, while 居中 with a trailing blank leaves level 3 absent.
// The reference level is the exception, since it has its style and format even for an empty form.
TEST(BuildManualProfile, RecordsFromFormValues) {
  // For multiple spacing the value comes from the type, 1.5 * 240 = 360, and the typed 30 is
  // ignored. A fixed type takes the typed points and is dropped without them. A full-width ２ reads
  // as 2.0, and a zero indent or spacing is kept as a stated value. With ref_use_default on, the
  // detailed reference fields are ignored even if they are present.
  struct Case {
    const char* values;
    const char* level;
    const char* record;  // compact JSON; "null" = no such entry
  } cases[] = {
      {R"({"1_zh_font":"黑体","1_size":"小二","1_align":"居中","1_bold":true,"1_before":"0","1_after":"1,5"})", "1",
       R"({"zh_font":"黑体","sz":36,"size":"小二","align":"center","bold":true,"before_pt":0.0})"},
      {R"({"2_line_type":"1.5倍行距","2_line_val":"30"})", "2", R"({"line_rule":"auto","line_val":360})"},
      {R"j({"3_line_type":"固定值(磅)","3_line_val":"20"})j", "3", R"({"line_rule":"exact","line_val":20.0})"},
      {R"j({"3_line_type":"固定值(磅)"})j", "3", "null"},
      {R"({"3_align":"居中 ","3_bold":false})", "3", "null"},
      {R"({"body_indent":"0"})", "body", R"({"indent_chars":0.0,"indent_type":"first"})"},
      {R"({"body_indent":"２","body_line_type":"单倍行距","body_line_val":"99"})", "body",
       R"({"line_rule":"single","line_val":240,"indent_chars":2.0,"indent_type":"first"})"},
      {R"({"global_en_font":"Times New Roman","abs_en_font":"Arial"})", "abstract", R"({"en_font":"Arial"})"},
      {R"({"abs_t_size":"abc"})", "abstract_title", "null"},
      {R"j({"ref_i_line_type":"最小值(磅)","ref_i_line_val":"18.5"})j", "reference",
       R"({"line_rule":"atLeast","line_val":18.5,"style":"gb7714","format":"sequential"})"},
      {R"({"ref_i_hanging_2":"4","ref_i_hanging_3":"x"})", "reference",
       R"({"hanging_tiers":[{"digits":2,"chars":4.0}],"indent_type":"hanging","style":"gb7714","format":"sequential"})"},
      {R"({"ref_t_zh_font":"黑体","ref_i_size":"小四"})", "reference_heading", R"({"zh_font":"黑体"})"},
      {R"({"ref_use_default":true,"ref_t_zh_font":"黑体","ref_i_size":"小四","global_en_font":"Arial"})", "reference",
       R"({"style":"gb7714","format":"sequential"})"},
      {R"({"ref_use_default":true,"ref_t_zh_font":"黑体"})", "reference_heading", "null"},
      {R"({})", "reference", R"({"style":"gb7714","format":"sequential"})"},
  };
  for (const Case& c : cases) {
    // The levels need a name of their own, because rec below points into them.
    const Json levels = levels_of(js::parse(c.values));
    const Json* rec = js::find_member(levels, c.level);
    // The comparison is on the dumped text, so the order of the members and the form of the
    // numbers count too: 20.0 is not 20.
    EXPECT_EQ(rec ? js::dump(*rec, -1) : "null", c.record) << c.values;
  }
}

// Each margin stands alone: the unreadable "cm" is left out without affecting its neighbours. "0"
// is a number and gives 0.0, but if no margin can be read the whole spec member is missing.
TEST(BuildManualProfile, MarginsOnlyWhenOneIsANumber) {
  EXPECT_EQ(js::dump(build_manual_profile(js::parse(R"({"page_top":"2.5","page_left":"3","page_right":"cm"})"))["spec"], -1),
            R"({"page":{"top_cm":2.5,"left_cm":3.0}})");
  EXPECT_EQ(js::dump(build_manual_profile(js::parse(R"({"page_bottom":"0"})"))["spec"], -1),
            R"({"page":{"bottom_cm":0.0}})");
  EXPECT_FALSE(build_manual_profile(js::parse(R"({"page_top":"abc"})")).contains("spec"));
}

// The heading styles and the reference record do not depend on the input, so even an empty form
// gives a usable profile. There is no spec member, as no margin was given.
TEST(BuildManualProfile, EmptyValuesKeepTheFixedParts) {
  const Json p = build_manual_profile(Json::object());
  EXPECT_EQ(js::dump(p, -1),
            R"({"source":"手动填写格式","manual":true,"comment_count":0,"headingStyles":{"1":{"styleId":"Heading1","name":"标题 1"},)"
            R"("2":{"styleId":"Heading2","name":"标题 2"},"3":{"styleId":"Heading3","name":"标题 3"}},)"
            R"("levels":{"reference":{"style":"gb7714","format":"sequential"}}})");
}

// The untouched form's values, as the flow names and writes them.
TEST(ManualProfileFile, GoldenOfTheUntouchedForm) {
  const Json values = js::parse(R"({"global_en_font": "Times New Roman"})");
  const std::string name = manual_profile_file_name(values);
  // This ends the test on a mismatch, because the name also selects the fixture. The fixture path
  // is relative, so the test has to run from the directory that contains tests.
  ASSERT_EQ(name, "vyk_manual_profile_0e3ae6627c.json");
  EXPECT_EQ(js::dump(build_manual_profile(values)), fileio::read_file("tests/gui/model/fixtures/" + name));
}

// The values are sorted before the name is derived, so the order in which the form was filled in
// does not matter; here global_en_font is given ahead of the keys that sort before it. A change in
// how the name is formed would give the same values another file.
TEST(ManualProfileFile, NamedAfterSortedValues) {
  EXPECT_EQ(manual_profile_file_name(Json::object()), "vyk_manual_profile_bf21a9e8fb.json");
  const Json unsorted = js::parse(R"({"global_en_font": "Times New Roman", "1_zh_font": "黑体", "1_bold": true})");
  EXPECT_EQ(manual_profile_file_name(unsorted), "vyk_manual_profile_07df19f372.json");
}

// Each value must be a string or true. A false is refused because collect_values leaves unchecked
// boxes out and so does not produce one. The values member may be missing, but if present it must
// be an object.
TEST(ValuesRecord, ShapesThisProgramWrites) {
  struct Case {
    const char* json;
    bool ok;
  } cases[] = {
      {R"({"values":{"a":"x","b":true},"remember":true})", true}, {R"({"values":{}})", true},
      {R"({"remember":false})", true}, {"[1]", false}, {R"({"values":[]})", false},
      {R"({"values":{"a":1}})", false}, {R"({"values":{"a":false}})", false}, {R"("x")", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_values_record(js::parse(c.json)), c.ok) << c.json;
}

}  // namespace
