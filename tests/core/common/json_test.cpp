/*
 * Checks the JSON helpers from reading to writing: which values count as given, which files and
 * nesting depths are refused, and how values are printed. Where the printed form should equal the
 * library's, the library's own dump of the same value is the reference; elsewhere the expected
 * text is spelled out. The last test changes one large object step by step beside a plain list of
 * its members and compares the two after each stage.
 */
#include "core/common/json.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/common/fileio.h"
#include "core/common/numbers.h"
#include "docx_fixture.h"

TEST(JsonTruthy, EmptyValuesAreNotGiven) {
  // Only emptiness or zero makes a value false, not what it contains: the text "0", a list holding
  // 0 and a map holding null are all true.
  const struct { const char* name; Json v; bool want; } CASES[] = {
      {"null", Json(), false},
      {"false", Json(false), false},
      {"zero", Json(0), false},
      {"zero float", Json(0.0), false},
      {"empty text", Json(""), false},
      {"empty list", Json::array(), false},
      {"empty map", Json::object(), false},
      {"true", Json(true), true},
      {"number", Json(-1), true},
      {"text 0", Json("0"), true},
      {"list", Json::array({0}), true},
      {"map", Json{{"a", nullptr}}, true},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(js::truthy(c.v), c.want);
  }
}

TEST(JsonReadFile, RefusesWhatIsNotPlainUtf8Json) {
  testsupport::TempDir dir;
  fileio::write_file_atomic(dir / "ok.json", R"({"source": "模板.docx", "n": 2})");
  Json ok = js::read_file(dir / "ok.json");
  EXPECT_EQ(ok["source"], "模板.docx");

  // Each row has one defect. The byte-order mark stands before a valid "{}", so nothing but the
  // mark can be the cause, and C0 AF is an overlong form that UTF-8 forbids.
  const struct { const char* name; std::string bytes; const char* says; } CASES[] = {
      {"byte-order mark", "\xEF\xBB\xBF{}", "byte-order mark"},
      {"not UTF-8", "{\"a\": \"\xC0\xAF\"}", "UTF-8"},
      {"not JSON", "{\"a\": ", "invalid JSON"},
      {"empty", "", "invalid JSON"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    fileio::write_file_atomic(dir / "bad.json", c.bytes);
    try {
      js::read_file(dir / "bad.json");
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      // The message must name the file too, not only the defect.
      EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    }
  }
  // A missing file keeps the file helpers' own error type instead of being reported as bad JSON.
  EXPECT_THROW(js::read_file(dir / "missing.json"), fileio::FileError);
}

TEST(JsonDump, LayoutMatchesTheLibraryAndDecimalsAreShortest) {
  Json j = Json::object();
  j["a"] = Json::array({1, 2.5, "x"});
  j["b"] = Json::object();
  j["c"] = Json::array();
  j["d"] = Json::object({{"e", nullptr}, {"f", true}});
  j["g"] = "引号\"与\\n";
  EXPECT_EQ(js::dump(j), j.dump(2));
  // An indent of -1 means everything on one line without spaces, as in the library.
  EXPECT_EQ(js::dump(j, -1), j.dump());
  // The library's printer writes 256.00176366843033 here; the shortest form reads back the same.
  const double v = 145153.0 / 567.0;
  EXPECT_EQ(js::dump(Json(v)), num::format_float(v));
  EXPECT_EQ(std::stod(js::dump(Json(v))), v);
  // The ".0" stays, so the number is still a decimal when read again.
  EXPECT_EQ(js::dump(Json(3.0)), "3.0");
  EXPECT_EQ(js::dump(Json(1e21)), "1e+21");
}

TEST(JsonDump, StringsAndKeysAreWrittenAsTheLibraryWritesThem) {
  // Escapes between plain stretches, every control character, and text that is no
  // UTF-8 (the library replaces what does not decode), as values and as keys.
  std::string controls;
  // Collects characters 1 to 31; the zero byte is added in the table by length and character,
  // since a plain literal would end at it.
  for (char c = 1; c < 0x20; ++c) controls += c;
  // E4 B8 is a three-byte character cut short at the end of the text. The surrogate row splits its
  // literal because "b" is a hex digit and would otherwise join the escape before it.
  const struct {
    const char* name;
    std::string s;
  } CASES[] = {
      {"empty", ""},
      {"plain chinese", "正文 text，。"},
      {"escapes between text", "甲\"乙\\丙/丁\n"},
      {"escapes at the ends", "\"a\\"},
      {"every control", controls + std::string(1, '\0') + "\x7f"},
      {"two and four bytes", "é😀"},
      {"malformed bytes", "甲\xFF乙\xE4\xB8"},
      {"surrogate", "a\xED\xA0\x80" "b"},
      {"overlong", "\xC0\xAF"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Json value(c.s);
    // The library throws on malformed UTF-8 by default; its replace mode gives a reference for
    // those rows too.
    EXPECT_EQ(js::dump(value), value.dump(-1, ' ', false, Json::error_handler_t::replace));
    const Json keyed = Json::object({{c.s, 1}});
    EXPECT_EQ(js::dump(keyed, -1), keyed.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
}

TEST(JsonDumpLine, OneLineWithSpacedSeparatorsOptionallySorted) {
  const Json j = js::parse(R"({"b": [1, 2.0, "字"], "a": {"z": true, "c": null}, "": {}})");
  EXPECT_EQ(js::dump_line(j), R"({"b": [1, 2.0, "字"], "a": {"z": true, "c": null}, "": {}})");
  // Sorting reaches nested objects, so "c" comes before "z" inside "a", while the list keeps its
  // order. The empty key sorts first.
  EXPECT_EQ(js::dump_line(j, true), R"({"": {}, "a": {"c": null, "z": true}, "b": [1, 2.0, "字"]})");
  // Keys sort by code point: "Z" < "a" < "é" < "中".
  EXPECT_EQ(js::dump_line(js::parse(R"({"中": 1, "é": 2, "a": 3, "Z": 4})"), true),
            R"({"Z": 4, "a": 3, "é": 2, "中": 1})");
  EXPECT_EQ(js::dump_line(Json::array()), "[]");
}

TEST(JsonParse, NestingIsBoundedAndBracketsInTextsDoNotCount) {
  // A depth of 2 gives "[[]]".
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_NO_THROW(js::parse(nested(js::MAX_JSON_DEPTH)));
  EXPECT_THROW(js::parse(nested(js::MAX_JSON_DEPTH + 1)), std::runtime_error);
  // Extreme depth has to end in the same exception, not in an exhausted stack.
  EXPECT_THROW(js::parse("{\"a\": " + nested(100'000) + "}"), std::runtime_error);
  // Brackets inside a text, escaped quotes included, are no nesting.
  const std::string text = "{\"t\": \"\\\"" + std::string(200, '[') + "\"}";
  // Taking the escaped quote for the end of the text would turn the 200 brackets after it into
  // nesting.
  EXPECT_EQ(js::parse(text)["t"].get<std::string>(), "\"" + std::string(200, '['));
}

// Objects large enough to keep an index of their keys: every way of changing one (insert,
// overwrite, erase by key or by place, copy, clear, parse with a repeated key) keeps the
// written order and finds every member, as a search from the front would.
TEST(Json, LargeObjectsKeepTheirOrderAndFindEveryMember) {
  Json j = Json::object();
  std::vector<std::pair<std::string, int>> want;  // the members in their order
  // Compares the order by walking, then each lookup by key. The size check comes first and leaves
  // the lambda on a mismatch, so want[i] stays in range.
  auto check = [&](const Json& o, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(o.size(), want.size());
    std::size_t i = 0;
    for (auto it = o.begin(); it != o.end(); ++it, ++i) {
      EXPECT_EQ(it.key(), want[i].first);
      EXPECT_EQ(*it, want[i].second);
    }
    for (const auto& [k, v] : want) {
      ASSERT_TRUE(o.contains(k)) << k;
      EXPECT_EQ(o.at(k), v);
      EXPECT_EQ(*js::find_member(o, k), v);
    }
    EXPECT_FALSE(o.contains("absent"));
    EXPECT_EQ(js::find_member(o, "absent"), nullptr);
  };
  for (int i = 0; i < 40; ++i) {
    j["k" + std::to_string(i)] = i;
    want.emplace_back("k" + std::to_string(i), i);
  }
  check(j, "built one by one across the index's start");
  j["k7"] = 70;  // an overwrite keeps the member's place
  want[7].second = 70;
  j.erase("k3");
  want.erase(want.begin() + 3);
  // k20 now stands at place 19, because erasing k3 moved every later member down by one.
  j.erase(j.find("k20"));
  want.erase(want.begin() + 19);
  check(j, "after an overwrite and two erasures");
  j["late"] = 1;
  want.emplace_back("late", 1);
  check(j, "a member added after the erasures");
  // The copy must find its members without sharing lookup state with the original, so both are
  // checked after only one changes.
  Json copy = j;
  copy["only_in_copy"] = 2;
  check(j, "the original after its copy changed");
  EXPECT_TRUE(copy.contains("only_in_copy") && copy.at("k39") == 39);
  std::string text = "{";
  for (int i = 0; i < 30; ++i) text += "\"d" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  // The text holds 31 members but 30 different keys, as d5 appears twice.
  text += "\"d5\": 500}";
  const Json parsed = js::parse(text);
  EXPECT_EQ(parsed.size(), 30u);
  EXPECT_EQ(parsed.at("d5"), 500) << "a repeated key keeps its first place and its last value";
  EXPECT_EQ(parsed.begin().key(), "d0");
  while (j.size() > 3) j.erase(j.begin());
  // Erasing from the front leaves the last three: k38, k39 and late.
  want.erase(want.begin(), want.end() - 3);
  check(j, "shrunk below the index's start");
  j.clear();
  want.clear();
  j["again"] = 3;
  want.emplace_back("again", 3);
  check(j, "cleared and used again");
}
