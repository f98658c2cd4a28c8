// The three-line default follows the profile's tables -> threeLine until the user
// clicks the switch; any odd or unreadable profile turns it on and never throws.
#include "fixture.h"

namespace steps_test {
namespace {

TEST_F(StepsTest, ThreeLineDefaultFromAnyProfileShape) {
  const struct {
    const char* body;
    bool on;
  } CASES[] = {
      {R"({"tables": {"threeLine": true}})", true},
      {R"({"tables": {"threeLine": false}})", false},
      {R"({"tables": {"threeLine": 0}})", false},
      {R"({"tables": {"threeLine": ""}})", false},
      {R"({"tables": {"threeLine": "no"}})", true},
      {R"({"tables": {"threeLine": null}})", true},
      {R"({"tables": {}})", true},
      {R"({"heading": {}})", true},
      {R"({"tables": [false]})", true},
      {R"({"tables": "threeLine"})", true},
      {"null", true},
      {"[1, 2]", true},
      {"\"text\"", true},
      {"{not json", true},
      {"\xEF\xBB\xBF{\"tables\": {\"threeLine\": false}}", true},  // a byte-order mark is refused
      {"{\"tables\": {\"threeLine\": \"\xFF\"}}", true},            // not UTF-8
      {"", true},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.body);
    app->set_profile_path(make_file("p.json", c.body));
    app->mirror_three_line(!c.on);
    EXPECT_NO_THROW(app->update_profile_box());
    EXPECT_EQ(app->three_line(), c.on);
    EXPECT_TRUE(app->dump()["profile_box_shown"]);  // the file exists, whatever it holds
  }
  // A directory at the path, or blanks only: no profile, box hidden, switch on.
  for (const std::string& path : {dir.string(), std::string("   ")}) {
    app->set_profile_path(path);
    app->mirror_three_line(false);
    app->update_profile_box();
    EXPECT_TRUE(app->three_line());
    EXPECT_FALSE(app->dump()["profile_box_shown"]);
  }
}

TEST_F(StepsTest, TouchedSwitchStaysUntilTheReset) {
  app->set_profile_path(make_file("p.json", R"({"tables": {"threeLine": false}})"));
  app->update_profile_box();
  EXPECT_FALSE(app->three_line());
  app->mirror_three_line(true);
  app->on_three_line_toggle();
  app->update_profile_box();
  EXPECT_TRUE(app->three_line());
  app->reset_wizard();
  EXPECT_TRUE(app->three_line());
  app->set_profile_path(make_file("p2.json", R"({"tables": {"threeLine": false}})"));
  app->update_profile_box();
  EXPECT_FALSE(app->three_line());  // following the profile again
}

}  // namespace
}  // namespace steps_test
