#include "core/doc/records/props.h"

#include <gtest/gtest.h>

#include <stdexcept>

using docx::PropDict;

// Values of every length keep their text and their order; a long value does not spill
// into the entry after it.
TEST(Props, ValuesOfEveryLengthKeepTheirTextAndOrder) {
  for (std::size_t len : {0u, 1u, 254u, 255u, 256u, 70000u}) {
    SCOPED_TRACE(len);
    const std::string v(len, 'x');
    PropDict d;
    d.put_text("eastAsia", v);
    d.put_null("sz");
    d.put_bool("bold", false);
    d.put_text("ascii", "Arial");
    EXPECT_EQ(docx::prop(d, "eastAsia"), v);
    EXPECT_EQ(docx::prop(d, "ascii"), "Arial");
    EXPECT_EQ(docx::prop(d, "sz"), "");
    EXPECT_EQ(docx::prop_bold(d), false);
    EXPECT_EQ(docx::prop_set(d, "eastAsia"), len > 0);
    EXPECT_FALSE(docx::prop_set(d, "sz"));
    EXPECT_TRUE(docx::prop_set(d, "bold"));
    EXPECT_FALSE(d.contains("hAnsi"));
    std::string keys;
    for (const PropDict::Entry& e : d) keys += std::string(e.key) + ",";
    EXPECT_EQ(keys, "eastAsia,sz,bold,ascii,");
    EXPECT_EQ(PropDict::from_json(d.to_json()), d);
  }
}

// set writes over a value in its place (of any length) and adds a key it does not hold.
TEST(Props, SetKeepsThePlaceOfTheKey) {
  PropDict d = PropDict::from_json(Json::parse(R"({"line":null,"before":"0","jc":"center"})"));
  d.set_text("line", "360");
  d.set_text("before", std::string(300, '1'));
  d.set_text("after", "120");
  EXPECT_EQ(d.dump(), R"({"line":"360","before":")" + std::string(300, '1') + R"(","jc":"center","after":"120"})");
}

TEST(Props, OnlyPropertyKeysAndValuesAreTaken) {
  PropDict d;
  EXPECT_THROW(d.put_text("color", "red"), std::invalid_argument);
  EXPECT_THROW(PropDict::from_json(Json::parse(R"({"sz":24})")), std::invalid_argument);
  EXPECT_THROW(PropDict::from_json(Json::parse(R"(["sz"])")), std::invalid_argument);
  EXPECT_TRUE(PropDict::from_json(Json()).empty());
  EXPECT_EQ(docx::prop(d, "color"), "");
  EXPECT_EQ(d.dump(), "{}");
}

// Dicts a pool makes for equal entries are equal; a change to one of them, or to a copy,
// leaves the others as they were.
TEST(Props, DictsThatShareTheirStorageChangeAlone) {
  docx::PropPool pool;
  const PropDict::Entry entries[] = {{"line", PropDict::Kind::text, "360"}, {"jc", PropDict::Kind::null_value, {}}};
  PropDict a = pool.get(entries), b = pool.get(entries);
  const PropDict c = b;
  EXPECT_EQ(a, b);
  a.set_text("jc", "center");
  b.put_text("after", "0");
  EXPECT_EQ(a.dump(), R"({"line":"360","jc":"center"})");
  EXPECT_EQ(b.dump(), R"({"line":"360","jc":null,"after":"0"})");
  EXPECT_EQ(c.dump(), R"({"line":"360","jc":null})");
  EXPECT_EQ(pool.get(entries), c);
  EXPECT_TRUE(pool.get({}).empty());
}
