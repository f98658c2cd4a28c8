#include "core/common/unicode.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "core/common/json.h"
#include "core/common/numbers.h"
#include "core/common/regex.h"

TEST(Unicode, LengthAndSliceCountCodePoints) {
  EXPECT_EQ(uni::length("第一章 绪论"), 6u);
  EXPECT_EQ(uni::slice("第一章绪论", 1, 2), "一章");
  EXPECT_EQ(uni::slice("ab", 5, 2), "");
  EXPECT_EQ(uni::left("参考文献", 2), "参考");
  EXPECT_EQ(uni::length("😀x"), 2u);
}

TEST(Unicode, StripAndSplitTakeIdeographicAndNoBreakSpace) {
  EXPECT_EQ(uni::strip("\u3000 摘要\u00a0\t"), "摘要");
  EXPECT_EQ(uni::strip("\u3000\u3000"), "");
  const std::vector<std::string> want = {"关键词", "格式"};
  EXPECT_EQ(uni::split_ws("关键词\u3000 格式 "), want);
  EXPECT_EQ(uni::remove_ws("第 一\u3000章"), "第一章");
}

TEST(Unicode, LowerDigitsAndValidity) {
  EXPECT_EQ(uni::lower("ABC Äß"), "abc äß");
  EXPECT_EQ(uni::digit_value(U'７'), 7);
  EXPECT_EQ(uni::digit_value(U'٣'), 3);
  EXPECT_EQ(uni::digit_value(U'²'), -1);  // superscripts are not decimal digits
  EXPECT_EQ(uni::digit_value(U'一'), -1);
  EXPECT_TRUE(uni::is_valid_utf8("中文\xef\xbf\xbd"));
  EXPECT_FALSE(uni::is_valid_utf8("\xc0\xaf"));    // overlong
  EXPECT_FALSE(uni::is_valid_utf8("\xed\xa0\x80"));  // surrogate
  EXPECT_FALSE(uni::is_valid_utf8("\xe4\xb8"));     // truncated
  EXPECT_EQ(uni::xml_safe(std::string("a\x01" "b\x0b中", 7)), "ab中");
  EXPECT_TRUE(uni::has_cjk("abc中"));
  EXPECT_FALSE(uni::has_cjk("abc，"));
}

TEST(Unicode, WhiteSpaceIsExactlyTheUnicodeProperty) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (static_cast<bool>(u_isUWhiteSpace(static_cast<UChar32>(cp))) != uni::is_space(cp)) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp);
      break;
    }
  }
}

TEST(Unicode, LowerOfCaselessTextAgreesWithFullCaseMapping) {
  // Every character of the blocks the shortcut trusts, beside a capital, in one string.
  std::string text;
  const std::pair<char32_t, char32_t> BLOCKS[] = {
      {0x2000, 0x206F}, {0x3000, 0xA4CF}, {0xF900, 0xFAFF}, {0xFF00, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFFEF}};
  for (auto [from, to] : BLOCKS)
    for (char32_t cp = from; cp <= to; ++cp) { uni::append_cp(text, cp); text += 'Q'; }
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  u.toLower(icu::Locale::getRoot());
  std::string want;
  u.toUTF8String(want);
  EXPECT_TRUE(uni::lower(text) == want);
  const struct { const char* name; const char* in; const char* want; } CASES[] = {
      {"full-width capitals have case", "ＡＢ第一章", "ａｂ第一章"},
      {"Greek final sigma", "ΟΔΟΣ 一", "οδος 一"},
      {"malformed byte kept as full mapping does", "AB\xff", "ab\xef\xbf\xbd"},
  };
  for (const auto& c : CASES) { SCOPED_TRACE(c.name); EXPECT_EQ(uni::lower(c.in), c.want); }
}

TEST(Unicode, StripFromEitherEndAgreesWithAForwardReading) {
  const struct { const char* name; std::string in; std::string want; } CASES[] = {
      {"ideographic and no-break space", "\u3000 摘要\u00a0\t\u2003", "摘要"},
      {"only spaces", "\u3000 \u00a0", ""},
      {"empty", "", ""},
      {"inner spaces kept", " 第 一 章 ", "第 一 章"},
      {"malformed tail before a space", "a\xe4\xb8 ", "a\xe4\xb8"},
      {"stray continuation byte", "\x80\u3000", "\x80"},
      {"four-byte character last", " 😀\u3000", "😀"},
      {"truncated sequence after a space", " \xf0\x9f\x98", "\xf0\x9f\x98"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(uni::strip(c.in), c.want);
    EXPECT_EQ(uni::rstrip(uni::lstrip(c.in)), c.want);
  }
}

TEST(Regex, UnicodeSemanticsAndPositionsInCodePoints) {
  static const rx::Regex chap(R"(^第\s*(\d+)\s*章)");
  auto m = chap.search("第\u3000１２章 结论");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->group(1), "１２");
  EXPECT_EQ(num::digits_value(m->group(1)), 12);

  static const rx::Regex word(R"(\w+)");
  auto all = word.find_all("中文 abc ３");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].start(), 3);
  EXPECT_EQ(all[1].end(), 6);

  static const rx::Regex comma(",(?=\\p{Han})");
  EXPECT_EQ(comma.replace("甲,乙,1", "，"), "甲，乙,1");
  EXPECT_EQ(rx::Regex("(a)(b)?").replace("ac", "[\\2\\1]"), "[a]c");
  EXPECT_TRUE(rx::Regex("abc", rx::IGNORECASE).fullmatch("ABC"));
  EXPECT_FALSE(rx::Regex("ab").fullmatch("abc"));
  EXPECT_TRUE(rx::Regex("b").search("abc"));
  EXPECT_FALSE(rx::Regex("b").match("abc"));
  EXPECT_EQ(rx::Regex("x*").count("ab"), 3u);  // empty matches advance by one code point
  EXPECT_FALSE(rx::Regex("a").search("\xff"));  // invalid UTF-8 is no match, not a throw
  EXPECT_THROW(rx::Regex("("), std::invalid_argument);
}

TEST(Regex, MatchOutlivesItsSubject) {
  static const rx::Regex re("(\\d+)");
  std::optional<rx::Match> m = re.search(std::string("abc 123 def"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->group(1), "123");
}

TEST(Regex, CatastrophicPatternIsBoundedNoMatch) {
  static const rx::Regex evil("^(a+)+$");
  std::string s(40, 'a');
  s += '!';
  EXPECT_FALSE(evil.search(s));
}

TEST(Numbers, ParseIntTable) {
  const struct { const char* in; std::optional<long long> want; } CASES[] = {
      {"12", 12}, {"  -7 ", -7}, {"+3", 3}, {"１２", 12}, {"\u3000 8", 8}, {"", std::nullopt},
      {"12pt", std::nullopt}, {"1.5", std::nullopt}, {"--1", std::nullopt},
      {"9223372036854775807", 9223372036854775807LL}, {"9223372036854775808", std::nullopt},
      {"123456789012345678901234567890", std::nullopt},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(num::parse_int(c.in), c.want);
  }
}

TEST(Numbers, FloatsRoundingAndText) {
  EXPECT_EQ(num::parse_float("2.54"), 2.54);
  EXPECT_EQ(num::parse_float(".5"), 0.5);
  EXPECT_EQ(num::parse_float("-0.5"), -0.5);
  EXPECT_FALSE(num::parse_float("abc"));
  EXPECT_FALSE(num::parse_float("nan"));
  EXPECT_FALSE(num::parse_float("2.5cm"));
  EXPECT_EQ(num::round_half_even(2.5), 2);
  EXPECT_EQ(num::round_half_even(3.5), 4);
  EXPECT_EQ(num::round_half_even(-2.5), -2);
  EXPECT_EQ(num::round_half_even(850.39), 850);
  EXPECT_EQ(num::format_float(1.0), "1.0");
  EXPECT_EQ(num::format_float(0.6), "0.6");
  EXPECT_EQ(num::format_float(12.0), "12.0");
  EXPECT_EQ(num::format_number(12.0), "12");
  EXPECT_EQ(num::format_number(20.5), "20.5");
}

TEST(Json, DumpKeepsOrderUtf8AndDecimals) {
  Json j = Json::object();
  j["zh_font"] = "黑体";
  j["sz"] = 30;
  j["line_val"] = 1.0;
  j["before_pt"] = 0.6;
  EXPECT_EQ(js::dump(j), "{\n  \"zh_font\": \"黑体\",\n  \"sz\": 30,\n  \"line_val\": 1.0,\n  \"before_pt\": 0.6\n}");
  EXPECT_EQ(js::text_of(j, "sz"), "30");
  EXPECT_EQ(js::text_of(j, "missing"), "");
  EXPECT_EQ(js::number_value(Json("20磅")), 20.0);
  EXPECT_EQ(js::number_value(Json("2字符")), 2.0);
  EXPECT_FALSE(js::number_value(Json("abc")));
  EXPECT_FALSE(js::number_value(Json(true)));
  EXPECT_THROW(js::parse("{bad"), std::runtime_error);
}
