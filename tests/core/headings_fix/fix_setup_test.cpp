// The run's set-up: template or generic mode, the heading style and display name of each
// level, the template name, and the heading style ids of the profile.
#include <gtest/gtest.h>

#include <sstream>

#include "core/doc/reading/heading_styles.h"
#include "core/headings_fix/fix_run.h"
#include "pipeline_fixture.h"

namespace headings_fix::run {
namespace {

// Values copied out of a FixRun once set_up has finished, so a test can compare them after the run
// is gone. In disp, each level maps to an optional style id and the name shown for it; need_defs
// keeps only the ids, not their XML.
struct RunSetUp {
  StyleLevelMap style_for;
  std::map<int, std::pair<std::optional<std::string>, std::string>> disp;
  std::string tmpl_name;
  bool template_exact;
  StyleIdSet heading_sids;
  std::vector<std::string> need_defs;
};

// The profile comes in by value because normalization changes it in place, and that has to happen
// before it is handed to the run. The err stream must be attached before set_up and outlive it.
RunSetUp set_up_with(Json profile) {
  testsupport::TempDir dir;
  const auto src = testsupport::docx_with_body(dir / "in.docx", pipeline_fixture::p("x"));
  FixRun r(docx::load(src));
  docx::normalize_heading_styles(profile);
  r.profile = profile;
  std::ostringstream err;
  r.err = &err;
  set_up(r);
  RunSetUp s{r.style_for, r.disp, r.tmpl_name, r.template_exact, r.heading_sids, {}};
  for (const auto& [sid, xml] : r.need_defs) s.need_defs.push_back(sid);
  return s;
}

using Disp = std::map<int, std::pair<std::optional<std::string>, std::string>>;

TEST(FixSetUp, GenericModeWithoutHeadingStyles) {
  // Null, an empty object and an empty headingStyles all mean generic mode; other keys such as
  // levels don't switch it.
  for (const char* profile : {"null", "{}", R"({"levels": {"body": {"sz": 24}}, "headingStyles": {}})"}) {
    SCOPED_TRACE(profile);
    const RunSetUp s = set_up_with(js::parse(profile));
    EXPECT_FALSE(s.template_exact);
    EXPECT_EQ(s.style_for, (StyleLevelMap{{1, "Heading1"}, {2, "Heading2"}, {3, "Heading3"}}));
    EXPECT_EQ(s.disp, DISP_GENERIC);
    EXPECT_EQ(s.tmpl_name, "通用标题样式");
    EXPECT_TRUE(s.heading_sids.empty());
  }
}

TEST(FixSetUp, TemplateModeFillsTheMissingLevels) {
  // Level 1 given as a bare string serves as both id and display name, while levels 2 and 3 are
  // filled in.
  RunSetUp s = set_up_with(js::parse(R"({"headingStyles": {"1": "Heading1"}})"));
  EXPECT_TRUE(s.template_exact);
  EXPECT_EQ(s.heading_sids, (StyleIdSet{"Heading1"}));
  EXPECT_EQ(s.style_for, (StyleLevelMap{{1, "Heading1"}, {2, "Heading2"}, {3, "Heading3"}}));
  EXPECT_EQ(s.disp, (Disp{{1, {"Heading1", "Heading1"}}, {2, {"Heading2", "标题2"}}, {3, {"Heading3", "标题3"}}}));
  EXPECT_EQ(s.tmpl_name, "学校模板");
  EXPECT_TRUE(s.need_defs.empty());

  // Level 1 has no styleId, so its display id is empty and it adds nothing to heading_sids, yet
  // style_for still falls back to Heading1. Level 4 has no name and shows its id. Only the last
  // component of source becomes the template name.
  s = set_up_with(js::parse(R"({"source": "templates/学校.docx", "headingStyles": {
      "1": {"name": "无样式", "xml": "<w:style/>"}, "2": {"styleId": "S2", "name": "二级"}, "4": {"styleId": "S4"}}})"));
  EXPECT_EQ(s.tmpl_name, "学校.docx");
  EXPECT_EQ(s.heading_sids, (StyleIdSet{"S2", "S4"}));
  EXPECT_EQ(s.style_for, (StyleLevelMap{{1, "Heading1"}, {2, "S2"}, {3, "Heading3"}, {4, "S4"}}));
  EXPECT_EQ(s.disp, (Disp{{1, {std::nullopt, "无样式"}}, {2, {"S2", "二级"}}, {3, {"Heading3", "标题3"}}, {4, {"S4", "S4"}}}));
}

}  // namespace
}  // namespace headings_fix::run
