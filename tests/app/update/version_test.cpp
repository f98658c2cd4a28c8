// Version numbers, the ownership of a reply and the record the desktop offers.
#include "app/update/update.h"

#include <gtest/gtest.h>

using namespace update;

namespace {
// The owner domain handed to the functions under test. Host names in the cases below are built
// from it, so changing it means changing them too.
constexpr std::string_view OWN = "vyk.invalid";
}

// The text is split at dots and each part is read on its own. Blanks around a part and a sign are
// accepted, so " 1 . +2.-3" gives 1, 2, -3. A part that is not a number as a whole counts as 0
// instead of keeping its leading digits: "1a" becomes 0, not 1, and the gap in "2..1" is 0 as
// well. A number too large for long long stops at its maximum.
TEST(ParseVersionTuple, PartsAreWholeNumbersElseZero) {
  const struct {
    const char* in;
    std::vector<long long> want;
  } CASES[] = {
      {"1.3.134", {1, 3, 134}}, {"", {0}},          {"1.3.beta", {1, 3, 0}}, {"2..1", {2, 0, 1}},
      {" 1 . +2.-3", {1, 2, -3}}, {"1.3.1a", {1, 3, 0}}, {"v1.2", {0, 2}},     {"1.", {1, 0}},
      {"1.99999999999999999999999", {1, 9223372036854775807LL}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(parse_version_tuple(c.in), c.want);
  }
}

TEST(VersionInfoFrom, ComparesNumberByNumberAgainstTheRunningVersion) {
  const struct {
    const char* latest;
    bool newer;
  } CASES[] = {
      {"1.3.171", true}, {"1.3.170", false}, {"1.3.99", false}, {"1.4", true},
      {"1.3.170.0", true}, {"1.3", false},    {"2.0.0", true},   {"1.3.beta", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.latest);
    // The address has to lie on the owner's domain, because a foreign one empties the whole record
    // and no row could then report an update.
    const Json reply = {{"latest_version", c.latest}, {"download_url", "https://vyk.invalid/download"}};
    const version_info info = version_info_from(reply, "1.3.170", OWN);
    EXPECT_EQ(info.update_available, c.newer);
    EXPECT_EQ(info.latest_version, c.latest);
    EXPECT_EQ(info.download_url, "https://vyk.invalid/download");
  }
}

TEST(VersionInfoFrom, FieldsOfAnOwnReply) {
  // The upper-case scheme and subdomain still count as the owner's, so matching ignores case.
  // min_version is handed on as the JSON it was, whatever its shape.
  Json reply = Json::parse(R"({"latest_version": "", "version": "1.4.0", "min_version": {"any": [1]},
                               "download_url": "HTTPS://DL.VYK.INVALID/Get", "extra": 1})");
  version_info info = version_info_from(reply, "1.3.170", OWN);
  EXPECT_EQ(info.latest_version, "1.4.0");
  EXPECT_EQ(info.download_url, "HTTPS://DL.VYK.INVALID/Get");  // as sent, not lower-cased
  EXPECT_EQ(info.min_version, Json::parse(R"({"any": [1]})"));
  EXPECT_TRUE(info.update_available);

  // A missing version is not a malformed reply: the address is kept and only the update offer is
  // withheld.
  reply = Json::parse(R"({"download_url": "https://vyk.invalid/"})");  // no version at all
  info = version_info_from(reply, "1.3.170", OWN);
  EXPECT_EQ(info.latest_version, std::nullopt);
  EXPECT_EQ(info.download_url, "https://vyk.invalid/");
  EXPECT_TRUE(info.min_version.is_null());
  EXPECT_FALSE(info.update_available);
}

// One unacceptable field discards everything, including a good address next to a version of the
// wrong type. The host must match at a label boundary, which is why evilvyk.invalid fails.
TEST(VersionInfoFrom, ForeignOrMalformedRepliesOfferNothing) {
  const struct {
    const char* name;
    const char* reply;
  } CASES[] = {
      {"no download_url", R"({"latest_version": "9.0"})"},
      {"another domain", R"({"latest_version": "9.0", "download_url": "https://example.org/vyk"})"},
      {"own host as a prefix label", R"({"latest_version": "9.0", "download_url": "https://vyk.invalid.evil.test/"})"},
      {"own host as a suffix of a label", R"({"latest_version": "9.0", "download_url": "https://evilvyk.invalid/"})"},
      {"own host as user information", R"({"latest_version": "9.0", "download_url": "https://vyk.invalid@evil.test/"})"},
      {"own host in the query", R"({"latest_version": "9.0", "download_url": "https://evil.test/?to=vyk.invalid"})"},
      {"backslash before user information", R"({"latest_version": "9.0", "download_url": "https://evil.test\\@vyk.invalid/"})"},
      {"plain http", R"({"latest_version": "9.0", "download_url": "http://vyk.invalid/"})"},
      {"address that is not text", R"({"latest_version": "9.0", "download_url": ["https://vyk.invalid/"]})"},
      {"version that is not text", R"({"latest_version": 9, "download_url": "https://vyk.invalid/"})"},
      {"fallback version that is not text", R"({"version": {"v": 9}, "download_url": "https://vyk.invalid/"})"},
      {"a list", R"([{"latest_version": "9.0", "download_url": "https://vyk.invalid/"}])"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Where the reply says "9.0", that is above 1.3.170, so a false update_available there comes
    // from the refusal and not from the comparison.
    const version_info info = version_info_from(Json::parse(c.reply), "1.3.170", OWN);
    EXPECT_EQ(info.latest_version, std::nullopt);
    EXPECT_EQ(info.download_url, std::nullopt);
    EXPECT_TRUE(info.min_version.is_null());
    EXPECT_FALSE(info.update_available);
  }
  EXPECT_FALSE(version_info_from(std::nullopt, "1.3.170", OWN).update_available);
}

// User information before the host is skipped and a port is ignored, but a bare name without a
// scheme is refused, and so is a host with a trailing dot.
TEST(VersionIsOurs, OwnHostAndItsSubdomainsWithAnyPort) {
  const struct {
    const char* url;
    bool ours;
  } CASES[] = {
      {"https://vyk.invalid", true},          {"https://vyk.invalid:8443/x", true},
      {"https://a.b.vyk.invalid/d?x#y", true}, {"https://user@vyk.invalid/", true},
      {"https://vyk.invalid.:443/", false},   {"https://xvyk.invalid/", false},
      {"", false},                            {"vyk.invalid", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(version_is_ours(Json{{"download_url", c.url}}, OWN), c.ours);
  }
  EXPECT_FALSE(version_is_ours(Json{{"download_url", "https://vyk.invalid/"}}, ""));
}
