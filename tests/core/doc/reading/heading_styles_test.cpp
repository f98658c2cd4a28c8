/*
 * Checks that the heading style entries of a profile are brought to record form in place: a bare
 * string becomes an object holding it as styleId, and other values stay. Results are compared as
 * dumped text, and addresses show that the argument itself comes back.
 */
#include "core/doc/reading/heading_styles.h"

#include <gtest/gtest.h>

using namespace docx;

TEST(HeadingStyles, BareStyleIdsBecomeRecords) {
  // The empty string under "3" is still a string, so it is wrapped too, while null, 7, an array
  // and an empty object pass through.
  Json profile = Json::parse(
      R"({"name":"x","headingStyles":{"1":"Heading1","2":{"styleId":"a5","x":1},"3":"","4":null,"5":7,"6":["a"],"7":{}},"body":{}})");
  Json& out = normalize_heading_styles(profile);
  EXPECT_EQ(&out, &profile);
  EXPECT_EQ(js::dump(profile, -1),
            R"({"name":"x","headingStyles":{"1":{"styleId":"Heading1"},"2":{"styleId":"a5","x":1},)"
            R"("3":{"styleId":""},"4":null,"5":7,"6":["a"],"7":{}},"body":{}})");
}

TEST(HeadingStyles, AnythingElseComesBackUntouched) {
  const char* CASES[] = {
      "null",
      R"([{"headingStyles":{"1":"H"}}])",
      R"("text")",
      R"({"body":{}})",
      R"({"headingStyles":null})",
      R"({"headingStyles":["Heading1"]})",
      R"({"headingStyles":"Heading1"})",
      R"({"headingStyles":{"1":{"styleId":"H1"},"2":{}}})",
  };
  for (const char* c : CASES) {
    SCOPED_TRACE(c);
    Json profile = Json::parse(c);
    const Json before = profile;
    EXPECT_EQ(&normalize_heading_styles(profile), &profile);
    EXPECT_EQ(js::dump(profile, -1), js::dump(before, -1));
  }
}

TEST(HeadingStyles, RecordFormIsNotRebuilt) {
  Json profile = Json::parse(R"({"headingStyles":{"1":{"styleId":"H1"}}})");
  const Json* entry = &profile["headingStyles"]["1"];
  normalize_heading_styles(profile);
  EXPECT_EQ(&profile["headingStyles"]["1"], entry);  // the same object, not a copy
}
