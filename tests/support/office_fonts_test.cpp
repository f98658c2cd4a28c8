// The fonts LibreOffice lays the tests' documents out with: each Chinese face a thesis
// names shows as a face of its own, so that a face the fix changes is seen on the page.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>

#include "core/common/subprocess.h"
#include "core/common/unicode.h"

namespace {

// The family fontconfig gives `name` under the tests' fonts file; "" without fc-match.
std::string matched(const std::string& name) {
  const std::optional<std::filesystem::path> fc = proc::find_on_path("fc-match", proc::env_path());
  if (!fc) return "";
  const proc::Captured out = proc::run_captured({fc->string(), name, "family"}, std::chrono::seconds(30),
                                                {std::string("FONTCONFIG_FILE=") + VYK_OFFICE_FONTS_CONF});
  const std::string family = uni::strip(out.out);
  return family.substr(0, family.find(','));
}

TEST(OfficeFonts, EachChineseFaceShowsAsAFaceOfItsOwn) {
  if (matched("serif").empty()) GTEST_SKIP() << "fontconfig's fc-match is not installed";
  // Each group of names a thesis writes for one face: its Chinese name, its Windows name.
  const std::map<std::string, std::set<std::string>> groups = {
      {"Song", {"宋体", "SimSun", "新宋体"}}, {"Hei", {"黑体", "SimHei"}}, {"Kai", {"楷体", "KaiTi", "楷体_GB2312"}},
      {"FangSong", {"仿宋", "FangSong", "仿宋_GB2312"}}};
  std::map<std::string, std::string> face_of_group;
  for (const auto& [group, names] : groups) {
    for (const std::string& name : names) {
      const std::string face = matched(name);
      SCOPED_TRACE(name);
      EXPECT_FALSE(face.empty());
      auto [it, fresh] = face_of_group.emplace(group, face);
      EXPECT_EQ(it->second, face) << "every name of the " << group << " face shows the same face";
    }
  }
  std::set<std::string> faces;
  for (const auto& [group, face] : face_of_group) faces.insert(face);
  EXPECT_EQ(faces.size(), groups.size()) << "four faces, one for each";
  // The Song faces are set in a serif face, the Hei faces in a sans one.
  EXPECT_NE(face_of_group["Song"].find("Serif"), std::string::npos) << face_of_group["Song"];
  EXPECT_NE(face_of_group["Hei"].find("Sans"), std::string::npos) << face_of_group["Hei"];
}

}  // namespace
