/*
 * Checks the text, regex, number and JSON helpers with tables of inputs and expected results, and
 * checks the quick Unicode routines against slower answers. Two sources supply those answers: ICU,
 * for case mapping and the white space property, and small walks defined here that call
 * uni::next_cp once per character. A fault in uni::next_cp would therefore reach both sides of the
 * walk comparisons, while the ICU ones stay independent. Sweeps over code points stop at their
 * first disagreement, so one broken range gives one failure instead of thousands. The tests share
 * no mutable state and can run in any order.
 */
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
  // The arguments are a start and a count: from position 1, two characters give 一章, where an end
  // position of 2 would give only 一.
  EXPECT_EQ(uni::slice("第一章绪论", 1, 2), "一章");
  // A start past the end yields empty text instead of throwing.
  EXPECT_EQ(uni::slice("ab", 5, 2), "");
  EXPECT_EQ(uni::left("参考文献", 2), "参考");
  // The emoji takes four bytes in UTF-8 and two units in UTF-16, so a count of bytes would give 5
  // and one of UTF-16 units 3.
  EXPECT_EQ(uni::length("😀x"), 2u);
}

TEST(Unicode, ContainsFindsWholeCharacters) {
  // The empty needle is found both in empty text and in "abc". 衣 and 表 are E8 A1 A3 and E8 A1 A8,
  // so only the third byte tells them apart.
  const struct { const char* text; const char* needle; bool want; } CASES[] = {
      {"见表3-1所示", "表", true}, {"见表3-1所示", "表4", false}, {"第一章", "第", true},
      {"", "", true},              {"abc", "", true},            {"", "表", false},
      {"衣", "表", false},  // the same lead byte, another character
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.needle);
    EXPECT_EQ(uni::contains(c.text, c.needle), c.want);
  }
}

TEST(Unicode, StripAndSplitTakeIdeographicAndNoBreakSpace) {
  EXPECT_EQ(uni::strip("\u3000 摘要\u00a0\t"), "摘要");
  EXPECT_EQ(uni::strip("\u3000\u3000"), "");
  const std::vector<std::string> want = {"关键词", "格式"};
  // The U+3000 and the space after it act as one separator, and the trailing space adds no empty
  // piece.
  EXPECT_EQ(uni::split_ws("关键词\u3000 格式 "), want);
  EXPECT_EQ(uni::remove_ws("第 一\u3000章"), "第一章");
}

TEST(Unicode, LowerDigitsAndValidity) {
  EXPECT_EQ(uni::lower("ABC Äß"), "abc äß");
  // Decimal digits outside ASCII have values too. Since 0 is itself a digit's value, -1 is what
  // marks a character that is none.
  EXPECT_EQ(uni::digit_value(U'７'), 7);
  EXPECT_EQ(uni::digit_value(U'٣'), 3);
  EXPECT_EQ(uni::digit_value(U'²'), -1);  // superscripts are not decimal digits
  EXPECT_EQ(uni::digit_value(U'一'), -1);
  // EF BF BD is U+FFFD properly encoded, so a check that decodes and rejects each U+FFFD would
  // wrongly fail this text.
  EXPECT_TRUE(uni::is_valid_utf8("中文\xef\xbf\xbd"));
  EXPECT_FALSE(uni::is_valid_utf8("\xc0\xaf"));    // overlong
  EXPECT_FALSE(uni::is_valid_utf8("\xed\xa0\x80"));  // surrogate
  EXPECT_FALSE(uni::is_valid_utf8("\xe4\xb8"));     // truncated
  // The literal is cut in two because a hex escape swallows every hex digit after it: "\x01b"
  // would be the single byte 1B. The length 7 counts a, 01, b, 0B and the three bytes of 中.
  EXPECT_EQ(uni::xml_safe(std::string("a\x01" "b\x0b中", 7)), "ab中");
  EXPECT_TRUE(uni::has_cjk("abc中"));
  EXPECT_FALSE(uni::has_cjk("abc，"));
}

TEST(Unicode, WhiteSpaceIsExactlyTheUnicodeProperty) {
  // Surrogates stay in this sweep because both functions take a bare code point and nothing is
  // encoded.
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
  // The gaps from FF21 to FF3A and from FF41 to FF5A are the full-width Latin letters, which have
  // case; the table below covers full-width capitals on their own.
  const std::pair<char32_t, char32_t> BLOCKS[] = {
      {0x2000, 0x206F}, {0x3000, 0xA4CF}, {0xF900, 0xFAFF}, {0xFF00, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFFEF}};
  // The Q after each character gives the string capitals throughout, so returning the input
  // unchanged cannot pass.
  for (auto [from, to] : BLOCKS)
    for (char32_t cp = from; cp <= to; ++cp) { uni::append_cp(text, cp); text += 'Q'; }
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  u.toLower(icu::Locale::getRoot());
  std::string want;
  u.toUTF8String(want);
  // Compared as a boolean because the strings run to over 100 kB, which EXPECT_EQ would print on a
  // mismatch.
  EXPECT_TRUE(uni::lower(text) == want);
  // Σ becomes ς at the end of a word and σ elsewhere, so lowering one character at a time without
  // its neighbours fails here. The last case shows that the result can be longer than the input:
  // one malformed byte comes back as the three bytes of U+FFFD.
  const struct { const char* name; const char* in; const char* want; } CASES[] = {
      {"full-width capitals have case", "ＡＢ第一章", "ａｂ第一章"},
      {"Greek final sigma", "ΟΔΟΣ 一", "οδος 一"},
      {"malformed byte kept as full mapping does", "AB\xff", "ab\xef\xbf\xbd"},
  };
  for (const auto& c : CASES) { SCOPED_TRACE(c.name); EXPECT_EQ(uni::lower(c.in), c.want); }
}

TEST(Unicode, StripFromEitherEndAgreesWithAForwardReading) {
  // Reading from the end has to find where a character starts. In 80 E3 80 80 the last three bytes
  // are U+3000 and go, while the first 80 belongs to nothing and must stay, although it looks like
  // the two bytes removed.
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
  // The group returns the digits as typed, in full width; turning them into 12 is left to
  // num::digits_value.
  EXPECT_EQ(m->group(1), "１２");
  EXPECT_EQ(num::digits_value(m->group(1)), 12);

  static const rx::Regex word(R"(\w+)");
  auto all = word.find_all("中文 abc ３");
  ASSERT_EQ(all.size(), 3u);
  // 中, 文 and the space come first, so abc starts at 3; a byte offset would be 7.
  EXPECT_EQ(all[1].start(), 3);
  EXPECT_EQ(all[1].end(), 6);

  static const rx::Regex comma(",(?=\\p{Han})");
  // The lookahead tests the next character without consuming it, so 乙 survives the replacement,
  // and the comma before 1 stays as it is.
  EXPECT_EQ(comma.replace("甲,乙,1", "，"), "甲，乙,1");
  // Group 2 takes no part in this match and stands for empty text in the replacement, leaving
  // "[a]" before the untouched c.
  EXPECT_EQ(rx::Regex("(a)(b)?").replace("ac", "[\\2\\1]"), "[a]c");
  EXPECT_TRUE(rx::Regex("abc", rx::IGNORECASE).fullmatch("ABC"));
  EXPECT_FALSE(rx::Regex("ab").fullmatch("abc"));
  // search finds b anywhere in the subject, whereas match must begin at its start and fullmatch
  // must also reach its end.
  EXPECT_TRUE(rx::Regex("b").search("abc"));
  EXPECT_FALSE(rx::Regex("b").match("abc"));
  // The three empty matches in "ab" lie before a, before b and at the end.
  EXPECT_EQ(rx::Regex("x*").count("ab"), 3u);  // empty matches advance by one code point
  EXPECT_FALSE(rx::Regex("a").search("\xff"));  // invalid UTF-8 is no match, not a throw
  EXPECT_THROW(rx::Regex("("), std::invalid_argument);
}

TEST(Regex, MatchOutlivesItsSubject) {
  static const rx::Regex re("(\\d+)");
  // The subject is a temporary that dies at the end of this statement, so a Match that only
  // pointed into it would leave group(1) reading freed memory.
  std::optional<rx::Match> m = re.search(std::string("abc 123 def"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->group(1), "123");
}

TEST(Regex, CatastrophicPatternIsBoundedNoMatch) {
  static const rx::Regex evil("^(a+)+$");
  // Forty letters can be shared out among the repeats of the nested group in 2^39 ways, and the
  // closing ! makes each of them fail. A backtracking search needs a limit to finish, and reaching
  // it must look to the caller like an ordinary miss.
  std::string s(40, 'a');
  s += '!';
  EXPECT_FALSE(evil.search(s));
}

TEST(Numbers, ParseIntTable) {
  // Surrounding white space and one sign are accepted, but the rest must be digits to the end. The
  // largest long long parses, and one more gives nullopt instead of wrapping or clamping.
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
  // Library parsers such as strtod accept "nan", so this refusal has to be deliberate.
  EXPECT_FALSE(num::parse_float("nan"));
  EXPECT_FALSE(num::parse_float("2.5cm"));
  // Ties go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4; rounding half away from
  // zero would give 3 and -3 for 2.5 and -2.5.
  EXPECT_EQ(num::round_half_even(2.5), 2);
  EXPECT_EQ(num::round_half_even(3.5), 4);
  EXPECT_EQ(num::round_half_even(-2.5), -2);
  EXPECT_EQ(num::round_half_even(850.39), 850);
  EXPECT_EQ(num::format_float(1.0), "1.0");
  EXPECT_EQ(num::format_float(0.6), "0.6");
  EXPECT_EQ(num::format_float(12.0), "12.0");
  // A whole value loses its decimal part here, whereas format_float keeps ".0" for the same 12.0.
  EXPECT_EQ(num::format_number(12.0), "12");
  EXPECT_EQ(num::format_number(20.5), "20.5");
}

TEST(Json, DumpKeepsOrderUtf8AndDecimals) {
  Json j = Json::object();
  j["zh_font"] = "黑体";
  j["sz"] = 30;
  j["line_val"] = 1.0;
  j["before_pt"] = 0.6;
  // Keys come out in the order they were set; a sorted object would put before_pt first. The
  // integer 30 and the floating 1.0 also keep their different forms.
  EXPECT_EQ(js::dump(j), "{\n  \"zh_font\": \"黑体\",\n  \"sz\": 30,\n  \"line_val\": 1.0,\n  \"before_pt\": 0.6\n}");
  EXPECT_EQ(js::text_of(j, "sz"), "30");
  EXPECT_EQ(js::text_of(j, "missing"), "");
  // A number followed by a unit is read up to the unit, unlike num::parse_float, which refuses
  // "2.5cm".
  EXPECT_EQ(js::number_value(Json("20磅")), 20.0);
  EXPECT_EQ(js::number_value(Json("2字符")), 2.0);
  EXPECT_FALSE(js::number_value(Json("abc")));
  EXPECT_FALSE(js::number_value(Json(true)));
  EXPECT_THROW(js::parse("{bad"), std::runtime_error);
}

namespace {

// The general paths that the fast ones must agree with: one decoding walk per character,
// and ICU's full case mapping.
std::string remove_ws_by_walk(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    // next_cp moves i past the character and is the loop's only step. The source bytes are copied
    // rather than encoded again, so malformed ones come through unchanged.
    if (!uni::is_space(uni::next_cp(s, i))) out.append(s.substr(start, i - start));
  }
  return out;
}

std::string lower_by_icu(std::string_view s) {
  // The explicit length keeps text after an embedded NUL, and ICU puts U+FFFD in place of
  // malformed bytes.
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

// Malformed input decodes to U+FFFD one byte at a time; a literal U+FFFD takes three.
bool valid_by_walk(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t before = i;
    if (uni::next_cp(s, i) == 0xFFFD && i - before != 3) return false;
  }
  return true;
}

std::u32string decode_by_walk(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) out.push_back(uni::next_cp(s, i));
  return out;
}

}  // namespace

TEST(Unicode, FastPathsAgreeWithTheGeneralOnes) {
  // Many cases are near misses in bytes: U+200A is E2 80 8A and white space, U+200B is E2 80 8B
  // and not. In E3 E3 80 80 the first byte is malformed alone and the next three form a U+3000 to
  // be removed, so skipping three bytes at the first E3 would miss it. The 17 letters before FF
  // leave the bad byte in the remainder of a scan by 8 or 16 bytes.
  const struct { const char* name; std::string text; } CASES[] = {
      {"empty", ""},
      {"ASCII without capitals", "body text"},
      {"ASCII capitals", "Table Of CONTENTS"},
      {"Chinese without white space", "参考文献"},
      {"Chinese with U+3000 and no-break space", "参\u3000考 文\u00a0献"},
      {"every white space", "a\t\n\v\f\r \u0085\u00a0\u1680\u2000\u200a\u2028\u2029\u202f\u205f\u3000b"},
      {"neighbours of white space", "\u2010\u200b\u2030\u205e\u3001\u1681\u00a1\u180e\u0084\u00a1"},
      {"full-width capitals", "ＡＢＣ第一章"},
      {"combining marks", "E\u0301COLE e\u0301"},
      {"dotted capital I", "İSTANBUL"},
      {"Greek final sigma", "ΟΔΟΣ ΟΔΟΣ"},
      {"literal U+FFFD", "a\ufffdB"},
      {"lone continuation byte", "A\x80 b"},
      {"truncated three-byte form", "X\xe3\x80"},
      {"lead byte before the bytes of U+3000", "\xe3\xe3\x80\x80x"},
      {"overlong spaces", "\xc0\xa0|\xe0\x80\xa0|"},
      {"surrogate", "\xed\xa0\x80 x"},
      {"past U+10FFFF", "\xf4\x90\x80\x80"},
      {"no-break space split by a bad byte", "\xc2\xff\xa0"},
      {"four-byte character", "😀 x"},
      {"long ASCII run before a bad byte", "abcdefghijklmnopq\xff"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(uni::remove_ws(c.text), remove_ws_by_walk(c.text));
    EXPECT_EQ(uni::lower(c.text), lower_by_icu(c.text));
    EXPECT_EQ(uni::is_valid_utf8(c.text), valid_by_walk(c.text));
    EXPECT_EQ(uni::decode(c.text), decode_by_walk(c.text));
    EXPECT_EQ(uni::strip_view(c.text), uni::strip(c.text));
    // Only valid text can make the round trip: a malformed byte decodes to U+FFFD, which encodes
    // as three other bytes.
    if (valid_by_walk(c.text)) {
      EXPECT_EQ(uni::encode(uni::decode(c.text)), c.text);
    }
  }
}

TEST(Unicode, RemoveWsDropsEveryWhiteSpaceCharacterAndNothingElse) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates have no valid UTF-8 form, so there is no character to place between the letters.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string kept = "a" + uni::cp_to_utf8(cp) + "b";
    if (uni::remove_ws(kept) != (uni::is_space(cp) ? "ab" : kept)) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp);
      break;
    }
  }
}

TEST(Unicode, ValidityAgreesWithTheDecodingWalkOnEveryBoundaryByte) {
  // The first byte takes every value; the others the edges of every range a lead byte
  // allows (E0 A0, ED 9F, F0 90, F4 8F) and their neighbours.
  const unsigned char EDGES[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                                 0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  std::vector<std::string> tails = {""};
  for (int len = 1; len <= 3; ++len) {
    // New tails gather in a separate vector because growing tails inside the loop over it would
    // invalidate the reference t. Each round extends only those of the previous length, giving 1 +
    // 20 + 400 + 8000 = 8421 tails.
    std::vector<std::string> longer;
    for (const std::string& t : tails)
      if (t.size() == static_cast<std::size_t>(len - 1))
        for (unsigned char b : EDGES) longer.push_back(t + static_cast<char>(b));
    tails.insert(tails.end(), longer.begin(), longer.end());
  }
  for (int lead = 0; lead < 256; ++lead) {
    for (const std::string& tail : tails) {
      const std::string seq = static_cast<char>(lead) + tail;
      // Nine letters in front move the sequence off an eight-byte boundary; nine behind check that
      // a truncated form is not completed by the ASCII after it.
      for (const std::string& text : {seq, "ninebytes" + seq, seq + "ninebytes"}) {
        if (uni::is_valid_utf8(text) != valid_by_walk(text)) {
          ADD_FAILURE() << "lead " << lead << " tail size " << tail.size() << " text size " << text.size();
          return;
        }
      }
    }
  }
}

TEST(Unicode, SurelyNotDigitRulesOutOnlyWhatNoDigitPatternTakes) {
  static const rx::Regex DIGIT("\\d");
  std::size_t ruled_out = 0;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // The promise runs one way: true means no digit, while false claims nothing, so those
    // characters are skipped.
    if (!uni::surely_not_digit(cp)) continue;
    ++ruled_out;
    if (uni::is_digit(cp) || DIGIT.test(uni::cp_to_utf8(cp))) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp);
      break;
    }
  }
  // Without this floor, a function that returned false for everything would pass the loop
  // untested.
  EXPECT_GT(ruled_out, 20'000u);  // ASCII, CJK punctuation, the ideographs, full-width marks
  EXPECT_FALSE(uni::surely_not_digit(U'７'));
  EXPECT_FALSE(uni::surely_not_digit(U'٣'));
}

TEST(Unicode, FirstAndLastCodePoint) {
  // Empty text gives 0 at both ends, the same value a NUL character has, so a caller that must
  // tell them apart has to test for emptiness first.
  const struct { const char* in; char32_t first, last; } CASES[] = {
      {"", 0, 0},           {"a", U'a', U'a'},         {"参考文献", U'参', U'献'},
      {"x😀", U'x', U'😀'}, {"第１２", U'第', U'２'}, {"\u00e9", U'é', U'é'},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(uni::first_cp(c.in), c.first);
    EXPECT_EQ(uni::last_cp(c.in), c.last);
  }
}

// A break falls inside a word where the characters on its two sides make one word that
// each side alone reads as pieces: a word cut in two, not two words that meet.
TEST(Unicode, SplitsWordAtABreakInsideAWord) {
  // 数 and 值 join into 数值 across the break, but 研究 and 方法 are each whole. The same ending 进行了数
  // gives false before "Wu等", so both sides decide.
  const struct { const char* before; const char* after; bool inside; } CASES[] = {
      {"并在Sioux Falls网络进行了数", "值实验；Wu等", true},
      {"元胞传输模型模拟研究了可", "变信息标志对出行者", true},
      {"Gao等[40]在动", "态交通分配框架下", true},
      {"本文介绍了研究", "方法如下：", false},            // two words that meet
      {"一种类似的多层模型融合的形式", "其主要思路是", false},
      {"进行了数。", "值实验", false},                   // a mark before the break
      {"网络进行了数", "Wu等", false},                   // no ideograph after it
      {"", "值实验", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::string(c.before) + " | " + c.after);
    EXPECT_EQ(uni::splits_word(c.before, c.after), c.inside);
  }
}
