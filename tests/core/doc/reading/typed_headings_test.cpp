/*
 * Tests how typed numbering is read from plain paragraph text: the level and confidence of a
 * heading, the leftovers of a contents field, prose that wears a heading style, and the value of a
 * Chinese or decimal numeral. Each function is given just a string, so every case is one row of a
 * table. The same shape can be judged differently by each: "第三编 案例" is a heading, but an entry
 * opening with 编 is no contents leftover. Full-width and other Unicode digits count as digits
 * throughout, whereas 〇 does not.
 */
#include "core/doc/reading/typed_headings.h"

#include <gtest/gtest.h>

#include <string>

using namespace docx;

namespace {
// The result for any text that is no heading: no level, with confidence zero. A level of 0 would
// be a different value.
const heading_info NONE{std::nullopt, 0.0};
heading_info lv(int level, double conf) { return {level, conf}; }
// Repeats a whole string because the std::string fill constructor takes a single char, and an
// ideograph such as 字 takes several bytes in UTF-8.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
}  // namespace

// Dotted numbers give a level equal to their count of parts, capped at four, with the first part
// at most 50 and later ones at most 99. A failed bound ends the search: "1.100 x" is not retried
// as the single number "1.". Parenthesised groups are removed once, innermost first, so
// "第一章（甲（第二章）第三章）" keeps 第三章, and two chapter numbers in one line make it no heading. A number
// joined to a unit is a quantity: "3.3V" is refused, "3.2 Vue框架" is level 2.
TEST(DetectHeading, LevelsAndConfidencesByNumbering) {
  const struct {
    const char* name;
    std::string text;
    heading_info want;
  } CASES[] = {
      {"chapter in numerals", "第一章 绪论", lv(1, 0.95)},
      {"chapter in digits", "第1章 绪论", lv(1, 0.95)},
      {"chapter in full-width digits", "第１２章 结论", lv(1, 0.95)},
      {"part 篇", "第一篇 总论", lv(1, 0.95)},
      {"part 编", "第三编 案例", lv(1, 0.95)},
      {"chapter then enumeration comma", "第一章、绪论", NONE},
      {"chapter then ASCII comma", "第一章,绪论", NONE},
      {"chapter then full-width semicolon", "第一章；绪论", NONE},
      {"two chapter numbers in one line", "第一章 绪论 第二章 综述", NONE},
      {"mention in parentheses removed first", "第一章 绪论（参见第二章）", lv(1, 0.95)},
      {"mixed-width parentheses removed", "第一章 绪论(参见第二章）", lv(1, 0.95)},
      {"nested: only the inner group goes", "第一章（甲（第二章）第三章）", NONE},
      {"section", "第二节 研究方法", lv(2, 0.9)},
      {"chapter test before section", "第一章第一节", lv(1, 0.95)},
      {"two sections", "第一节 甲 第二节 乙", NONE},
      {"section then comma", "第一节，方法", NONE},
      {"ordinal", "一、研究背景", lv(1, 0.85)},
      {"two ordinals", "一、背景 二、方法", NONE},
      {"ordinal with full-width comma", "一，研究背景", NONE},
      {"dotted level 2", "1.1 研究背景", lv(2, 0.95)},
      {"dotted level 3", "1.1.1 x", lv(3, 0.95)},
      {"dotted level 4", "1.1.1.1 x", lv(4, 0.95)},
      {"fifth part ignored", "1.2.3.4.5 x", lv(4, 0.95)},
      {"first part over 50", "51.1 x", NONE},
      {"later part over 99 does not fall through", "1.100 x", NONE},
      {"bounds inclusive", "50.99 x", lv(2, 0.95)},
      {"a quantity in per cent", "12.5%的样本", NONE},
      {"a quantity in volts", "3.3V单电源供电（2.0V~3.6V）；", NONE},
      {"a quantity in millimetres", "2.5mm厚的钢板", NONE},
      {"a word after the number", "2.1Java技术", lv(2, 0.95)},
      {"a unit's letter opening a word", "3.2 Vue框架", lv(2, 0.95)},
      {"dotted without anything after", "1.5", lv(2, 0.95)},
      {"dotted full-width digits", "１.２ 方法", lv(2, 0.95)},
      {"single with space", "1 绪论", lv(1, 0.95)},
      {"single with full stop", "1.绪论", lv(1, 0.95)},
      {"single with 、", "1、绪论", lv(1, 0.95)},
      {"single with full-width colon", "1：绪论", lv(1, 0.95)},
      {"single with full-width parenthesis", "1（绪论）", lv(1, 0.95)},
      {"single with ASCII parenthesis", "1(绪论)", lv(1, 0.95)},
      {"single with tab", "1\t绪论", lv(1, 0.95)},
      {"single with U+3000", "1\u3000绪论", lv(1, 0.95)},
      {"single full-width digit", "１ 绪论", lv(1, 0.95)},
      {"full stop at the end", "1.", lv(1, 0.95)},
      {"no bound on a single number", "100 个样本", lv(1, 0.95)},
      {"digit alone", "1", NONE},
      {"year", "2019年", NONE},
      {"four digits", "1000 个", NONE},
      {"plain text", "绪论", NONE},
      {"empty", "", NONE},
      {"white space only", " \u3000\t", NONE},
      {"leading ideographic space stripped", "\u3000第一章 绪论", lv(1, 0.95)},
      // The first character rules a text out before any pattern runs: only characters
      // that no pattern's first step takes.
      {"Arabic-Indic digit", "٣ 绪论", lv(1, 0.95)},
      {"full-width digits after U+3000", "\u3000１.２ 方法", lv(2, 0.95)},
      {"百 opens an ordinal", "百、研究", lv(1, 0.85)},
      {"ideographic zero is no digit", "〇 绪论", NONE},
      {"full-width parenthesis first", "（1）绪论", NONE},
      {"ideograph other than a numeral", "绪论 1", NONE},
      {"Latin letter", "A 绪论", NONE},
      {"malformed first byte", "\xff" "1 绪论", NONE},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const heading_info got = detect_heading(c.text);
    EXPECT_EQ(got.level, c.want.level);
    // Compared exactly, so the detector must return the same double as the table's literal, not
    // merely one close to it.
    EXPECT_EQ(got.confidence, c.want.confidence);
  }
}

// Four hundred digits fit no built-in integer type, so nothing may depend on converting them.
// Without 第 in front the run is no heading; between 第 and 章 its length does not matter, and the
// chapter still gets level 1.
TEST(DetectHeading, OverlongNumbersGiveNoHeading) {
  EXPECT_EQ(detect_heading(std::string(400, '9') + "章"), NONE);
  EXPECT_EQ(detect_heading("第" + std::string(400, '9') + "章 绪论"), lv(1, 0.95));
}

// Two kinds of leftover are accepted. An entry needs a heading number, a title that does not start
// with a digit, and a page number of up to three digits, so "1 绪论 2019" is refused as ending in a
// year-like tail. A field code needs its exact case and something that marks it as code: TC must
// be followed by a quote or a switch, which is why "TC 时间" stays text.
TEST(TocResidue, FieldCodesAndNumberedEntriesWithPageNumbers) {
  const struct {
    const char* name;
    std::string text;
    bool want;
  } CASES[] = {
      {"entry with page number", "1 绪论1", true},
      {"dotted entry with page number", "1.1.1 研究背景12", true},
      {"chapter entry with spaced page number", "第一章 绪论 3", true},
      {"section entry", "第二节 方法 15", true},
      {"full-width digits and U+3000", "１.２\u3000方法\u3000１２", true},
      {"page number with trailing white space", "2.1 方法 8 \u3000", true},
      {"four-digit tail", "1 绪论 2019", false},
      {"no page number", "1 绪论", false},
      {"no heading number", "绪论 1", false},
      {"编 not in this pattern", "第一编 总论 3", false},
      {"title starting with a digit", "1 2019年 3", false},
      {"TC field code", "TC \"绪论\"", true},
      {"TC field code with a switch", "TC 绪论 \\l 1", true},
      // A word that ends in TC is no field code, nor is TC before a word of text.
      {"TC inside a word", "实验在 UTC 时间八点开始", false},
      {"ETC in a sentence", "高速公路 ETC 收费系统", false},
      {"TC before plain text", "TC 时间", false},
      {"TC followed by U+3000", "TC\u3000\"x\"", true},
      {"TOC field code", "TOC \\o \"1-3\" \\h \\z \\u", true},
      {"outline switch alone", "\\o \"1-3\"", true},
      {"lower-case tc", "tc x", false},
      {"quote then Chapter", "\"Chapter1", true},
      {"Chapter beside a field switch", "TOC \\o \"1-3\" \\h Chapter 1", true},
      // A body heading in English is no leftover of a contents field.
      {"heading holding Chapter and a space", "Chapter 3 Results", false},
      {"sentence holding Chapter and a space", "see Chapter 3", false},
      {"lower-case chapter", "chapter 3", false},
      {"level switch and space", "TOC \\o \\l 2", true},
      {"level switch and quote", "\\l\"1-3\"", true},
      {"upper-case switch", "\\L 2", false},
      {"empty", "", false},
      // Each pattern runs only where its literal start or first character allows it.
      {"TC at the very end", "ABC TC", false},
      {"TC then a line break", "TC\n\"x\"", true},
      {"switch at the very end", "x \\l", false},
      {"Arabic-Indic entry", "٣ 绪论 ٥", true},
      {"entry after U+3000", "\u3000第三章 结论 25", true},
      {"ideographic zero entry", "〇 绪论 3", false},
      {"parenthesised number", "（1）绪论 3", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_toc_residue(c.text), c.want);
  }
}

// Weighs signs of prose against signs of a title. A closing stop makes an unnumbered line a
// sentence, but a short numbered one such as "一、研究背景。" remains a title. A chapter line needs both
// a prose word and the stop: "第一章 本文认为方法有效。" is body, and either sign alone is not enough. A
// number followed directly by a full stop and text is a list item, while a blank after the stop,
// as in "1. 绪论", keeps it a heading.
TEST(BodyDespiteHeadingStyle, SentencesAreBodyTitlesAreNot) {
  // Exactly the longest unnumbered line still taken for a title; one more character makes it body.
  // The limit counts characters after stripping, not bytes: thirty 字 pass although they fill
  // ninety bytes, and a malformed byte counts as one character.
  const std::string thirty(30, 'x');
  const struct {
    const char* name;
    std::string text;
    bool want;
  } CASES[] = {
      {"chapter title", "第一章 绪论", false},
      {"chapter with marker and full stop", "第一章 本文认为方法有效。", true},
      {"chapter with marker but short and no full stop", "第一章 通过实验分析", false},
      {"chapter without marker ending in a full stop", "第一章 绪论。", false},
      {"numbered list item", "1.本研究采用问卷调查法", true},
      {"list item in full-width digits", "１.本研究", true},
      {"space after the full stop", "1. 绪论", false},
      {"dotted heading", "1.1 研究背景", false},
      {"dotted heading ending in a full stop", "1.1 研究背景。", false},
      {"ordinal before punctuation test", "一、研究背景。", false},
      {"sentence", "研究背景。", true},
      {"ends in ASCII question mark", "为什么?", true},
      {"31 characters", thirty + "y", true},
      {"30 characters", thirty, false},
      {"30 Chinese characters", repeat("字", 30), false},
      {"31 Chinese characters", repeat("字", 31), true},
      {"stripped before counting", "\u3000" + thirty + "\u3000", false},
      {"empty", "", false},
      {"Arabic-Indic list item", "٣.本研究", true},
      {"full-width dotted heading ending in a full stop", "１.１ 研究背景。", false},
      {"百 ordinal ending in a full stop", "百、研究背景。", false},
      {"malformed byte counts as a character", "\x80" + thirty, true},
      {"ideographic zero is no number", "〇、研究背景。", true},
      // A sentence longer than a title is prose, whatever number opens it.
      {"dotted number opening a long sentence",
       "2.1节介绍了采样方法与样品前处理流程，本节在此基础上进一步讨论重金属含量的空间分布特征及其影响因素。", true},
      {"decimal opening a long sentence", "1.5倍标准差以外的数据被视为异常值，予以剔除后重新计算各采样点的平均含量。", true},
      {"chapter number opening a long sentence", "第2章对相关理论进行了综述，本章在此基础上提出改进的源解析模型，并给出求解步骤。",
       true},
      {"ordinal opening a long sentence", "一、研究内容主要包括以下三个方面，分别从理论、方法和实验三个层面展开论述。", true},
      {"long dotted heading without a full stop", "1.1 " + repeat("字", 31), false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(_looks_like_body_despite_heading_style(c.text), c.want);
  }
}

// Zero stands both for the number zero and for input that cannot be read, so a caller cannot tell
// "零" from "1二" or from forty nines, which overflow. Tens are built from the digits around 十, with
// a missing one before it read as 1: "二十三" is 2 × 10 + 3 = 23, and "十" is 10. 百 adds nothing, so
// "百十" is 10.
TEST(Cn2Int, NumeralsAndDigitStrings) {
  const struct {
    std::string in;
    long long want;
  } CASES[] = {
      {"", 0},       {"零", 0},      {"百", 0},      {"两", 0},     {"3", 3},        {"12", 12},
      {"１２", 12},  {"０", 0},      {"十", 10},     {"十二", 12},  {"二十", 20},    {"二十三", 23},
      {"一十", 10},  {"九十九", 99}, {"十十", 10},   {"五", 5},     {"1二", 0},      {"²", 0},
      {"百十", 10},  {"十百", 10},   {std::string(40, '9'), 0},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(cn2int(c.in), c.want);
  }
}
