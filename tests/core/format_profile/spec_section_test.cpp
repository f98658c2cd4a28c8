// The profile's requirement section built from the bundle of comment requirements.
#include <gtest/gtest.h>

#include "core/format_profile/format_profile.h"

using format_profile::_build_spec;

namespace {

// Compared character for character with the `note` member, so a change of wording in the builder
// has to be repeated here.
const char* const NOTE = "以下规范来自模板批注（用户明确要求以批注写明的要求为准），已覆盖并优先于样式定义中的同名项。";

/// Keys of an object, joined by ",".
std::string keys(const Json& obj) {
  std::string out;
  // The comma goes in only once `out` holds text, so an empty object gives an empty string. Names
  // follow the iterator's order, which lets one string compare check both the set of members and
  // their order.
  for (auto it = obj.begin(); it != obj.end(); ++it) out += (out.empty() ? "" : ",") + it.key();
  return out;
}

}  // namespace

TEST(BuildSpec, MembersInOrderWithOneSlotPerCategory) {
  const Json spec = _build_spec(Json::parse(R"({"cats":{}, "page":null, "count":0})"));
  // `cats` is empty in this bundle, yet every slot is listed: a category without a record still
  // gets its member, holding null.
  EXPECT_EQ(keys(spec),
            "authoritative_source,comment_count,note,page,cats,h1,h2,h3,body,abstract,abstract_title,keywords,toc,"
            "reference,reference_heading,figure,table,footnote,title,conclusion,ack,ack_title,appendix,"
            "appendix_title,en_abstract,en_keywords");
  EXPECT_EQ(spec["authoritative_source"], "comments");
  EXPECT_EQ(spec["note"], NOTE);
}

TEST(BuildSpec, SlotsPageAndCount) {
  const struct {
    const char* name;
    const char* bundle;
    const char* want_page;   // compact JSON of `page`
    const char* want_count;  // compact JSON of `comment_count`
    const char* want_cats;   // compact JSON of `cats`
    const char* want_slots;  // the slots that are not null, as "slot=value;"
  } CASES[] = {
      {"nothing at all", "{}", "null", "0", "{}", ""},
      {"a margin comment that names no margin keeps an empty page", R"({"cats":{},"page":{},"count":1})", "{}", "1",
       "{}", ""},
      {"required margins in centimetres, decimals kept",
       R"({"cats":{},"page":{"top_cm":2.5,"left_cm":3.0},"count":2})", R"({"top_cm":2.5,"left_cm":3.0})", "2", "{}",
       ""},
      {"categories without a slot stand only in cats",
       R"({"cats":{"h2":{"sz":28},"figure_note":{"sz":18},"keywords_title":{"bold":true},"body":{}},"page":null,"count":3})",
       "null", "3", R"({"h2":{"sz":28},"figure_note":{"sz":18},"keywords_title":{"bold":true},"body":{}})",
       "h2={\"sz\":28};body={};"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const Json spec = _build_spec(Json::parse(c.bundle));
    EXPECT_EQ(spec["page"].dump(), c.want_page);
    // With `{}` as the bundle the count falls back to 0, as `page` does to null and `cats` to an
    // empty object.
    EXPECT_EQ(spec["comment_count"].dump(), c.want_count);
    EXPECT_EQ(spec["cats"].dump(), c.want_cats);
    std::string slots;
    // Skips the five members from `authoritative_source` to `cats`, so the walk starts at `h1`; a
    // new member ahead of the slots means raising the 5. An empty record is not null, hence
    // `body={};` in the last case.
    for (auto it = std::next(spec.begin(), 5); it != spec.end(); ++it)
      if (!it->is_null()) slots += it.key() + "=" + it->dump() + ";";
    EXPECT_EQ(slots, c.want_slots);
    EXPECT_FALSE(spec.contains("figure_note"));
    EXPECT_FALSE(spec.contains("keywords_title"));
  }
}
