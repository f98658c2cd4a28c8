// Walks over every match of a pattern: results at code-point boundaries, early stops,
// and the one UTF-8 check per subject that keeps a walk linear.
#include "core/common/regex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> groups0(const std::vector<rx::Match>& ms) {
  std::vector<std::string> out;
  for (const auto& m : ms) out.push_back(m.group());
  return out;
}

}  // namespace

TEST(RegexWalk, EveryWalkAgreesOnMatchesAtCodePointBoundaries) {
  static const rx::Regex empty_or_x("x*");
  static const rx::Regex ws("\\s+");
  // Empty matches step over one whole code point, never into a multi-byte character.
  EXPECT_EQ(groups0(empty_or_x.find_all("甲x乙")), (std::vector<std::string>{"", "x", "", ""}));
  EXPECT_EQ(empty_or_x.replace("甲乙", "-"), "-甲-乙-");
  EXPECT_EQ(empty_or_x.count("😀😀"), 3u);
  EXPECT_EQ(ws.split("参考\u3000文献 [1]\t甲"), (std::vector<std::string>{"参考", "文献", "[1]", "甲"}));
  EXPECT_EQ(ws.replace(" a  b\u00a0", " "), " a b ");
  // max_count stops the walk; the rest of the text is kept as it is.
  EXPECT_EQ(ws.replace("a b c d", "_", 2), "a_b_c d");
  EXPECT_EQ(rx::Regex("^\\s*\\[\\d+\\]\\s*").replace("[1] x [2] y", "", 1), "x [2] y");
}

TEST(RegexWalk, InvalidUtf8AnywhereMeansNoMatchForEveryWalk) {
  static const rx::Regex a("a");
  const std::string bad = std::string("a a a ") + "\xC3(" + " a";  // malformed pair after valid matches
  EXPECT_TRUE(a.find_all(bad).empty());
  EXPECT_EQ(a.count(bad), 0u);
  EXPECT_EQ(a.replace(bad, "b"), bad);
  EXPECT_EQ(a.split(bad), std::vector<std::string>{bad});
  EXPECT_FALSE(a.search(bad));
}

TEST(RegexWalk, WalkOverManyMatchesChecksTheSubjectOnce) {
  // 100 000 matches in 200 KB: a check per match would hand 10 GB to the UTF-8 check.
  std::string text;
  for (int i = 0; i < 100'000; ++i) text += "甲 ";
  static const rx::Regex ws("\\s+");
  static const rx::Regex han("\\p{Han}");
  const struct {
    const char* name;
    std::function<void()> walk;
  } CASES[] = {
      {"find_all", [&] { EXPECT_EQ(ws.find_all(text).size(), 100'000u); }},
      {"count", [&] { EXPECT_EQ(han.count(text), 100'000u); }},
      {"replace", [&] { EXPECT_EQ(ws.replace(text, "").size(), 300'000u); }},
      {"split", [&] { EXPECT_EQ(ws.split(text).size(), 100'001u); }},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const auto before = rx::utf_checked_bytes();
    c.walk();
    EXPECT_LE(rx::utf_checked_bytes() - before, text.size());
  }
}

namespace {

// Everything one pattern says about one text, through every entry point.
std::string describe(const rx::Regex& re, const std::string& text) {
  std::string out;
  auto add = [&](const char* what, const std::optional<rx::Match>& m) {
    out += what;
    if (!m) { out += "-;"; return; }
    for (std::size_t i = 0; i < m->group_count(); ++i)
      out += "[" + m->group(i) + "@" + std::to_string(m->start(i)) + "," + std::to_string(m->end(i)) + "]";
    out += ";";
  };
  add("search", re.search(text));
  add("match", re.match(text));
  add("fullmatch", re.fullmatch(text));
  out += re.test(text) ? "test+;" : "test-;";
  out += "count" + std::to_string(re.count(text)) + ";";
  for (const rx::Match& m : re.find_all(text)) out += "<" + m.group() + "@" + std::to_string(m.start()) + ">";
  out += re.replace(text, "{\\1}") + "|";
  for (const std::string& piece : re.split(text)) out += piece + "/";
  return out;
}

}  // namespace

TEST(RegexThreads, SharedPatternsGiveTheSameResultsOnEveryThread) {
  const char* const PATTERNS[] = {"第([一二三四五六七八九十\\d]+)章", "^(\\d{1,3})(?:\\.(\\d{1,3}))?\\s",
                                  "^(.*?\\S)\\s*(\\d{1,4})$", "\\s+"};
  const std::string TEXTS[] = {"第一章 绪论 第2章", "1.2 研究背景", "１ 绪论", "参考文献……45", "", "正文\u3000文本 12",
                               "\xff 1 x"};
  // The threads share patterns that nothing has used yet, so that they also race to make
  // the anchored forms; the answers come from twins used on this thread alone.
  std::vector<std::unique_ptr<rx::Regex>> shared;
  struct Case {
    const rx::Regex* re;
    const std::string* text;
    std::string want;
  };
  std::vector<Case> cases;
  for (const char* p : PATTERNS) {
    shared.push_back(std::make_unique<rx::Regex>(p));
    const rx::Regex twin(p);
    for (const std::string& t : TEXTS) cases.push_back({shared.back().get(), &t, describe(twin, t)});
  }

  constexpr std::size_t THREADS = 8;
  constexpr int ROUNDS = 300;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < THREADS; ++k) {
    threads.emplace_back([&, k] {
      for (int round = 0; round < ROUNDS; ++round)
        for (std::size_t j = 0; j < cases.size(); ++j) {  // each thread starts at its own case
          const Case& c = cases[(j + k) % cases.size()];
          if (describe(*c.re, *c.text) != c.want) ++wrong;
        }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(RegexThreads, AWalkWhoseCallbackMatchesAgainOnTheSameThread) {
  static const rx::Regex word("\\p{Han}+");
  static const rx::Regex digit("\\d");
  // The callback runs this walk's own pattern and another one while the walk is open.
  const std::string got = word.replace("甲乙 丙1 丁", [](const rx::Match& m) {
    const std::string inner = word.replace(m.group(), [](const rx::Match& c) { return "<" + c.group() + ">"; });
    return inner + std::to_string(digit.count(m.group())) + std::to_string(word.find_all(m.group()).size());
  });
  EXPECT_EQ(got, "<甲乙>01 <丙>011 <丁>01");
}

TEST(Regex, AnchoredFormsAgreeWithSearchesAnchoredInThePattern) {
  const char* const PATTERNS[] = {"第[一二三]+章", "(a|ab)(c|bcd)(d*)", "(?<=甲)乙", "x*", "\\d+", "(.*?\\S)\\s*(\\d+)",
                                  "(?:a|)", "[IVX]{1,3}"};
  const std::string TEXTS[] = {"", "第一章", "第一章 绪论", "abcd", "ab bcd", "甲乙", "乙", "１２３", "a 12", "a 12\n",
                               "XIV", "x"};
  for (const char* p : PATTERNS) {
    const rx::Regex re(p);
    const rx::Regex starts(std::string("^(?:") + p + ")");
    const rx::Regex spans(std::string("^(?:") + p + ")\\z");
    for (const std::string& t : TEXTS) {
      SCOPED_TRACE(std::string(p) + " on " + t);
      const auto m = re.match(t), want_m = starts.search(t);
      ASSERT_EQ(m.has_value(), want_m.has_value());
      if (m)
        for (std::size_t i = 0; i < m->group_count(); ++i) EXPECT_EQ(m->byte_start(i), want_m->byte_start(i));
      const auto f = re.fullmatch(t), want_f = spans.search(t);
      ASSERT_EQ(f.has_value(), want_f.has_value());
      if (f)
        for (std::size_t i = 0; i < f->group_count(); ++i) EXPECT_EQ(f->byte_end(i), want_f->byte_end(i));
    }
  }
}

TEST(Regex, MatchKeepsGroupsOutsideTheWholeMatchAndOutlivesItsPattern) {
  std::optional<rx::Match> kept;
  {
    const rx::Regex ahead("甲(?=(乙丙))");
    kept = ahead.search(std::string("😀甲乙丙"));
  }
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->group(), "甲");
  EXPECT_EQ(kept->group(1), "乙丙");
  EXPECT_EQ(kept->start(1), 2);
  EXPECT_EQ(kept->end(1), 4);

  // Each match's group 1 begins before the previous match ends.
  static const rx::Regex behind("(?<=(..))x");
  const std::vector<rx::Match> all = behind.find_all("甲乙xx😀x");
  ASSERT_EQ(all.size(), 3u);
  const struct { const char* group1; long start1, start0; } WANT[] = {{"甲乙", 0, 2}, {"乙x", 1, 3}, {"x😀", 3, 5}};
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[i].group(1), WANT[i].group1);
    EXPECT_EQ(all[i].start(1), WANT[i].start1);
    EXPECT_EQ(all[i].start(0), WANT[i].start0);
  }

  std::optional<rx::Match> named;
  {
    const rx::Regex re("(?<num>\\d+)章");
    named = re.search("第12章");
    EXPECT_EQ(re.replace("第12章", "[\\g<num>]"), "第[12]");
  }
  ASSERT_TRUE(named);
  EXPECT_EQ(named->group("num"), "12");
  EXPECT_EQ(named->group("none"), "");
  EXPECT_EQ(rx::Regex("(\\d+)").search("12")->group("num"), "");
}

TEST(Regex, MalformedSubjectsMatchNothingWherePcreChecksThem) {
  const std::string BAD[] = {"\xff", "\x80", "\xc0\xaf", "\xe3\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc2"};
  static const rx::Regex any(".*");
  static const rx::Regex a("a");
  for (const std::string& bad : BAD) {
    for (const std::string& text : {bad, "a" + bad, bad + "a", "abcdefghij" + bad}) {
      SCOPED_TRACE(text.size());
      EXPECT_FALSE(any.test(text));
      EXPECT_FALSE(any.match(text));
      EXPECT_FALSE(any.fullmatch(text));
      EXPECT_FALSE(a.search(text));
      EXPECT_EQ(a.count(text), 0u);
    }
  }
  EXPECT_TRUE(any.fullmatch("a\ufffd中😀"));
  // Searched from a later character, PCRE2 checks only what the match may read.
  EXPECT_TRUE(rx::Regex("b").search("\xff" "ab", 2));
}
