/*
 * Pins down how short texts are recognised by wording: headings of the reference list, structural
 * pages, body style names, contents lines and font names. The loose tests ask whether a text,
 * stripped, lower-cased and freed of white space, begins with a keyword; the strict ones judge the
 * whole line, so prose that merely opens with a title is turned away. The tables fix where the two
 * part, and the last test compares the loose predicates with a plain version of the same rule.
 */
#include "core/doc/reading/keywords.h"

#include <gtest/gtest.h>

#include <string>

#include "core/common/unicode.h"

using namespace docx;

// The keyword has to open the text, whatever follows it: "摘要：本文研究……" counts as structural, but
// "中文摘要" and "第五章 结论" do not, since the word comes later. Text that is empty or blank matches
// nothing.
TEST(KeywordTests, ReferenceStructuralAndBodyStyleNames) {
  enum Test { REF, STRUCT, BODY };
  const struct {
    Test test;
    std::string text;
    bool want;
  } CASES[] = {
      {REF, "参考文献", true},
      {REF, "参 考 文 献", true},
      {REF, "参\u3000考\u3000文\u3000献", true},
      {REF, "References", true},
      {REF, "REFERENCES", true},
      {REF, "参考文献：", true},
      {REF, "Reference List", true},
      {REF, "主要参考文献", true},  // a heading of its own, not a sentence about the list
      {REF, "", false},
      {REF, " \u3000", false},
      {STRUCT, "摘要：本文研究……", true},
      {STRUCT, "结论与展望", true},
      {STRUCT, "ABSTRACT", true},
      {STRUCT, "Summary of Results", true},
      {STRUCT, "目录", true},
      {STRUCT, "致\u3000\u3000谢", true},
      {STRUCT, "中文摘要", false},
      {STRUCT, "第五章 结论", false},
      {BODY, "Normal", true},
      {BODY, "normal", true},
      {BODY, "Normal Table", true},
      {BODY, "Body Text 2", true},
      {BODY, "BodyText", true},
      {BODY, "正文首行缩进", true},
      {BODY, "Default Paragraph Font", true},
      {BODY, "Heading 1", false},
      {BODY, "标题 1", false},
      {BODY, "", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    // BODY is the last branch, so a fourth kind of test added to the enum would silently run as a
    // body style check unless it gets its own branch here.
    const bool got = c.test == REF      ? is_reference_heading(c.text)
                     : c.test == STRUCT ? is_structural_title(c.text)
                                        : is_body_style_name(c.text);
    EXPECT_EQ(got, c.want);
  }
}

TEST(KeywordTests, KeywordsAreReducedToo) {
  // The keyword has two blanks and capitals, the text has neither; they meet only because the
  // keyword is reduced to "bodytext" as well.
  EXPECT_TRUE(_kw_hit("bodytext", {"Body  Text"}));
  EXPECT_FALSE(_kw_hit("x", {}));
}

// Here the whole line must be the title, with blanks and surrounding marks ignored: "摘要：" is the
// abstract, while the same word followed by a sentence is nothing. The appendix is looser and may
// carry a letter or numeral and a short title, as "附录 A 调查问卷" does.
TEST(StructuralTitle, Categories) {
  const struct {
    std::string text;
    // Tells whether the English abstract has already been met. It, not the language of the text,
    // chooses between the two keyword pages: "Key words" gives "keywords" before that point and
    // "en_keywords" after it.
    bool seen_en;
    std::optional<std::string> want;
  } CASES[] = {
      {"摘 要", false, "abstract"},
      {"摘\u3000\u3000要", false, "abstract"},
      {"摘要：", false, "abstract"},
      {"摘要（中文）", false, "abstract"},
      {"摘要：本文研究了……", false, std::nullopt},
      {"中文摘要", false, std::nullopt},
      {"ABSTRACT:", false, "en_abstract"},
      {"Abstract", false, "en_abstract"},
      {"英文摘要", false, "en_abstract"},
      {"关键词：", false, "keywords"},
      {"Key words", false, "keywords"},
      {"KEYWORDS", false, "keywords"},
      {"关键词：", true, "en_keywords"},
      {"Key words", true, "en_keywords"},
      {"关键字", false, std::nullopt},
      {"致 谢", false, "ack"},
      {"Acknowledgements", false, "ack"},
      {"ACKNOWLEDGMENTS", false, "ack"},
      {"Acknowledgement", false, "ack"},  // the British spelling names the same page
      {"附录", false, "appendix"},
      {"Appendix", false, "appendix"},
      {"Appendices", false, "appendix"},
      {"附录A", false, "appendix"},
      {"附录一", false, "appendix"},
      {"附录 A 调查问卷", false, "appendix"},
      {"附录1 程序源代码清单与说明", false, std::nullopt},
      {"附录：数据表", false, std::nullopt},
      {"Appendix A", false, std::nullopt},
      {"。：摘要；,", false, "abstract"},
      // The longest title, spread out and wrapped in marks, is still found; a text with
      // more letters than any title can hold is none.
      {"：：A c k n o w l e d g e m e n t s。。。，，，；；；", false, "ack"},
      {"Acknowledgementss", false, std::nullopt},
      {"摘要：本文研究了土壤重金属的迁移转化规律", false, std::nullopt},
      {"结论", false, std::nullopt},
      {"参考文献", false, std::nullopt},
      {"目录", false, std::nullopt},
      {"", false, std::nullopt},
  };
  for (const auto& c : CASES) {
    // Some texts appear twice and differ only in the flag, so the trace has to name it for a
    // failure to point at one row.
    SCOPED_TRACE(c.text + (c.seen_en ? " (after English abstract)" : ""));
    EXPECT_EQ(classify_structural_title(c.text, c.seen_en), c.want);
  }
}

// Blanks around a name are ignored but those inside it count: "Source Han Sans CN" is found,
// "SourceHanSansCN" is not. Chinese characters in a name do not settle the matter either, as
// "仿宋_GB2312" shows.
TEST(FontNames, ChineseFontsAndTheLatinSlot) {
  const struct {
    std::string name;
    bool cjk;
  } CASES[] = {
      {"宋体", true},
      {" SimSun ", true},
      {"SimSun-ExtB", true},
      {"Heiti TC", true},
      {"Microsoft YaHei", true},
      {"Source Han Sans CN", true},
      {"微软雅黑 Light", true},
      {"\u3000黑体\u3000", true},
      {"Times New Roman", false},
      {"Arial", false},
      {"SourceHanSansCN", false},
      {"仿宋_GB2312", false},
      {"方正小标宋简体", false},
      {"", false},
      {" ", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_cjk_font(c.name), c.cjk);
  }
  // For the Latin slot a Chinese font and an empty name both give no value. Any other name here
  // comes back unchanged, even with its outer blanks, so a caller that compares names must trim
  // them itself.
  EXPECT_EQ(normalize_en_font("宋体"), std::nullopt);
  EXPECT_EQ(normalize_en_font("SimSun"), std::nullopt);
  EXPECT_EQ(normalize_en_font(""), std::nullopt);
  EXPECT_EQ(normalize_en_font("Arial"), "Arial");
  EXPECT_EQ(normalize_en_font(" Arial "), " Arial ");
  EXPECT_EQ(DEFAULT_EN_FONT, "Times New Roman");
}

// Word writes a Chinese font's Chinese name or its Latin one, as the system names it.
TEST(Keywords, SameFontUnderEitherName) {
  // The relation holds in both directions and ignores case. A name made only of the "PSMT" suffix
  // must not become equal to the empty name.
  const struct { const char* a; const char* b; bool same; } CASES[] = {
      {"宋体", "SimSun", true},   {"SimSun", "宋体", true},     {"simsun", "SimSun", true},
      {"黑体", "SimHei", true},   {"楷体_GB2312", "KaiTi_GB2312", true}, {"Microsoft YaHei", "微软雅黑", true},
      {"等线 Light", "DengXian Light", true}, {"Times New Roman", "times new roman", true},
      {"宋体", "黑体", false},    {"SimSun", "NSimSun", false}, {"宋体", "", false},
      // A PDF's PostScript name of a Monotype face, as text pasted from one carries it.
      {"TimesNewRomanPSMT", "Times New Roman", true}, {"ArialMT", "Arial", true}, {"PSMT", "", false},
      {"Times New Roman", "Arial", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(same_font(c.a, c.b), c.same);
  }
}

// Stricter than is_reference_heading, which accepts "Reference List" by its opening; here that is
// refused. Both languages may stand side by side, in brackets or not, but trailing digits or
// further words make the line something else.
TEST(Keywords, ReferenceTitle) {
  const struct { const char* text; bool want; } CASES[] = {
      {"参考文献", true},           {"参 考 文 献", true},          {"REFERENCES", true},
      {"参考文献：", true},         {"参考文献【References】", true}, {"参考文献（References）", true},
      {"References 参考文献", true}, {"Bibliography.", true},        {"参考文献格式", false},
      {"参考文献[3]提出了一种方法。", false}, {"参考文献举例见下一章。", false}, {"Reference List", false},
      {"主要参考文献", true},       {"参考文献45", false},           {"", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_reference_title(c.text), c.want);
  }
}

// The title must open the line and a page number must close it, with dots or blanks allowed
// between: "参考文献45" passes, while five digits or a year with text after it do not.
TEST(Keywords, ReferenceTocLine) {
  const struct { const char* text; bool want; } CASES[] = {
      {"参考文献45", true},          {"参考文献\u3000……\u300045", true}, {"References ...... 12", true},
      {"参 考 文 献 8", true},       {"参考文献", false},                {"参考文献2019年版", false},
      {"第三章 参考文献 5", false},  {"参考文献12345", false},
      // The last character decides before the pattern runs: any decimal digit may end it.
      {"参考文献４５", true},        {"参考文献٤٥", true},               {"参考文献 45 \u3000", true},
      {"参考文献45。", false},       {"参考文献 IV", false},             {"", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_reference_toc_line(c.text), c.want);
  }
}

// The keyword tests read the first character before they reduce a whole paragraph; they
// must agree with reducing it, whatever that character is.
TEST(KeywordTests, FirstCharacterShortcutAgreesWithReducingTheWholeText) {
  auto reduce = [](std::string_view s) { return uni::remove_ws(uni::lower(uni::strip(s))); };
  auto hit_by_reducing = [&](std::string_view text, const std::vector<std::string>& keywords) {
    const std::string t = reduce(text);
    if (t.empty()) return false;
    for (const std::string& kw : keywords)
      if (t.starts_with(reduce(kw))) return true;
    return false;
  };
  // Chosen for first characters that a shortcut could misjudge: full-width letters, malformed
  // bytes, and letters whose lower case lies in another range, such as U+212A, which Unicode
  // lowers to an ASCII k.
  const std::string TEXTS[] = {
      "参考文献",   " \u3000References", "REFERENCES", "Ｒeferences", "ＲＥＦＥＲＥＮＣＥＳ", "Bibliography",
      "ABSTRACT",   "ΑΒΣΤΡΑΚΤ",         "İndex",      "ſummary",     "SUMMARY",              "Summary of results",
      "\xff参考文献", "参\xff考文献",      "致\u3000谢",  "附录A",       "结论与展望",           "目 录",
      "Contents",   "Body Text 2",       "BODYTEXT",   "Ｎormal",     "正文文本",             "标准",
      "Standard",   "",                  " \u3000",    "x",           "ß",                    "\u212Aelvin",
      "第一章 绪论", "1 绪论",             "（参考文献）",
  };
  for (const std::string& t : TEXTS) {
    SCOPED_TRACE(t);
    // A shortcut that turned away a text whose reduced form begins with a keyword would make the
    // two sides differ here. A new keyword with an unusual first character deserves a text of its
    // own in the list above.
    EXPECT_EQ(is_reference_heading(t), hit_by_reducing(t, REFERENCE_KEYWORDS));
    EXPECT_EQ(is_structural_title(t), hit_by_reducing(t, STRUCTURAL_KEYWORDS));
    EXPECT_EQ(is_body_style_name(t), hit_by_reducing(t, BODY_STYLE_NAMES));
    EXPECT_EQ(_kw_hit(t, STRUCTURAL_KEYWORDS), hit_by_reducing(t, STRUCTURAL_KEYWORDS));
  }
}
