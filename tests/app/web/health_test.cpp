// The health record's exact one-line form and the version read from "VERSION" files.
#include "app/web/web.h"

#include <fstream>

#include <gtest/gtest.h>

#include "docx_fixture.h"

namespace fs = std::filesystem;

TEST(HealthRecord, OneLineWithSpacedSeparatorsAndUtf8) {
  EXPECT_EQ(web::dump_spaced(web::health_payload("1.3.170")),
            R"({"ok": true, "data": {"app": "ZNT-Stu", "version": "1.3.170", "edition": "student", )"
            R"("edition_label": "学生版", "lang_default": "zh-CN", "engine_ready": true, "capabilities": )"
            R"({"modes": ["check", "fix", "profile"], "template_sources": ["docx"], "specs": [], )"
            R"("refs_reformat": false, "add_comments": true, "batch": false, "max_file_mb": 200}}})");
  // "q" stays ahead of "n", so nothing is sorted. The line break inside the string stays escaped,
  // which keeps the output on one line.
  EXPECT_EQ(web::dump_spaced(Json::parse(R"({"q": "a\"b\n", "n": [1.5, null, {}]})")),
            R"({"q": "a\"b\n", "n": [1.5, null, {}]})");
}

TEST(ReadVersion, FirstReadableCandidateTrimmedWithoutLeadingVs) {
  testsupport::TempDir dir;
  const struct {
    const char* name;
    const char* text;  // nullptr: no file
    const char* want;
  } CASES[] = {
      {"one v and a line end", "v1.3.170\n", "1.3.170"},
      {"two vs", "  vv1.3.170  ", "1.3.170"},
      {"upper-case V stays", "V1.3.170", "V1.3.170"},
      {"empty file", "", ""},
      {"no file", nullptr, "unknown"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Clears the previous row's file, so that the row without a file does not read old text.
    fs::remove(dir / "VERSION");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // read_version opens the file.
    if (c.text) std::ofstream(dir / "VERSION") << c.text;
    EXPECT_EQ(web::read_version({dir / "absent", dir / "VERSION"}), c.want);
  }
  fs::create_directory(dir / "first");
  fs::create_directory(dir / "first" / "VERSION");  // not a regular file: the next candidate counts
  std::ofstream(dir / "VERSION") << "2.0";
  EXPECT_EQ(web::read_version({dir / "first" / "VERSION", dir / "VERSION"}), "2.0");
}

// The order of the version files matters, since read_version takes the first readable one: the
// directory two levels above the package comes before its parent.
TEST(InstalledConfig, WebAndVersionFilesAroundThePackageDirectory) {
  const web::WebConfig c = web::installed_config("/opt/vyk/bin/vyk_app");
  EXPECT_EQ(c.web_dir, fs::path("/opt/vyk/bin/vyk_app/web"));
  EXPECT_EQ(c.version_files, (std::vector<fs::path>{"/opt/vyk/VERSION", "/opt/vyk/bin/VERSION"}));
}
