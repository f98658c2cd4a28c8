#include <gtest/gtest.h>

#include "core/headings_fix/passes.h"
#include "fixture.h"

using namespace headings_fix;

TEST(RefTiers, DigitCountOfTheEntryNumber) {
  const struct { const char* text; std::optional<int> want; } CASES[] = {
      {"[7] Wang", 1},        {"12. Smith", 2},     {"（12）Smith", 2},     {"(12) Smith", 2},
      {"12 Smith", 2},        {"  [105] Zhao", 3},  {"（１２）Smith", 2},   {"2019年统计公报", 4},
      {"123456 x", 4},        {"［12］Smith", std::nullopt},                {"Wang, L. Title", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(_ref_number_digits(c.text), c.want);
  }
}

TEST(RefTiers, OneHangingIndentChosenByDigits) {
  const Json base = fixture::spec(
      R"({"zh_font":"宋体","hanging_cm":2,"hanging_tiers":[{"digits":1,"cm":0.6},{"digits":2,"cm":0.74},{"digits":3,"cm":0.9}]})");
  const struct { const char* text; double cm; } CASES[] = {
      {"[7] Wang", 0.6}, {"[12] Li", 0.74}, {"[105] Zhao", 0.9}, {"[1024] Qian", 0.9}, {"Wang, L. Title", 0.6},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    const Json got = _ref_entry_spec_for_text(c.text, base);
    EXPECT_EQ(got.at("hanging_cm"), c.cm);
    EXPECT_FALSE(got.contains("hanging_chars"));
    EXPECT_EQ(got.at("zh_font"), "宋体");
  }
  EXPECT_EQ(base.at("hanging_cm"), 2);  // the shared record is never changed

  // Characters win over centimetres; a tier with neither gives a null hanging_cm.
  const Json chars = _ref_entry_spec_for_text(
      "[3] x", fixture::spec(R"({"hanging_cm":1,"hanging_tiers":[{"digits":1,"chars":2,"cm":0.5}]})"));
  EXPECT_EQ(chars.at("hanging_chars"), 2);
  EXPECT_FALSE(chars.contains("hanging_cm"));
  const Json neither = _ref_entry_spec_for_text("[3] x", fixture::spec(R"({"hanging_tiers":[{"digits":1}]})"));
  EXPECT_TRUE(neither.at("hanging_cm").is_null());

  // No tiers: the record as it is.
  for (const char* rec : {R"({"hanging_chars":2})", R"({"hanging_chars":2,"hanging_tiers":[]})", "null"})
    EXPECT_EQ(_ref_entry_spec_for_text("[3] x", fixture::spec(rec)), fixture::spec(rec)) << rec;
}

TEST(RefTiers, KeywordsLine) {
  const struct { const char* text; bool want; } CASES[] = {
      {"关键词：格式；检查", true}, {"Key Words: thesis; format", true}, {"关 键 词：格式", true},
      {"关键词：", false},          {"关键词", false},                  {"", false},
      // The label as theses also write it: the other colon, 关键字.
      {"关键词:格式", true},        {"KEYWORDS：format", true},         {"关键字：格式", true},
      {"关键字", false},            {"关键是格式：一致", false},
      // The label in brackets, with or without a colon after them.
      {"【关键词】：资源嗅探；资源下载", true}, {"【Keywords】: Resource sniffing; Web", true},
      {"［关键词］格式；检查", true},            {"【关键词】：", false},
      {"【关键是】格式", false},
      // The label set apart by blanks; an English sentence that opens with the words is none.
      {"关键词  参与式感知 激励机制", true}, {"关键词 格式", true}, {"KEY WORDS  participatory sensing", true},
      {"Keywords\tsensing", true},          {"Key words are chosen by the author.", false},
      {"关键词是论文的检索入口", false},     {"关键词  ", false},
      // A template's note on the label before its colon.
      {"关键词（黑体小四）：关键词A，关键词B", true}, {"Keywords (Times New Roman): A; B", true},
      {"关键词（黑体小四）：", false},                {"关键词（见第三章的讨论与总结部分）是", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(_is_keywords_line(c.text), c.want);
  }
}
