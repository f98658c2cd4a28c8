// The include graph of src/: the document layer's floors include only the floors below
// them (xml, package, records, reading, judgement, in that order, over core/common), and
// no engine includes the program frame (src/app, src/gui).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "docx_fixture.h"

namespace fs = std::filesystem;

namespace {

// The floors of the document layer, lowest first.
const std::vector<std::string> FLOORS = {"xml", "package", "records", "reading", "judgement"};

// The floor of a path under src/ ("core/doc/records/x.h" → 2); nullopt outside the layer.
std::optional<std::size_t> floor_of(const std::string& path) {
  const std::string prefix = "core/doc/";
  if (!path.starts_with(prefix)) return std::nullopt;
  const std::string rest = path.substr(prefix.size());
  for (std::size_t i = 0; i < FLOORS.size(); ++i)
    if (rest.starts_with(FLOORS[i] + "/")) return i;
  return std::nullopt;
}

// Why an include of `target` by `file` (both paths under src/) runs the wrong way; "" when
// it does not.
std::string wrong_way(const std::string& file, const std::string& target) {
  if (file.starts_with("core/common/") && !target.starts_with("core/common/"))
    return "the common helpers include nothing above them";
  if (const std::optional<std::size_t> from = floor_of(file)) {
    if (target.starts_with("core/common/")) return "";
    const std::optional<std::size_t> to = floor_of(target);
    if (!to) return "the document layer includes only itself and core/common";
    if (*to > *from) return "a floor includes one above it";
    return "";
  }
  if (file.starts_with("core/") && (target.starts_with("app/") || target.starts_with("gui/")))
    return "an engine includes the program frame";
  return "";
}

// The quoted includes of a file that name a path under src/.
std::vector<std::string> src_includes(const fs::path& file, const fs::path& src) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::string mark = "#include \"";
    if (!line.starts_with(mark)) continue;
    const std::size_t end = line.find('"', mark.size());
    if (end == std::string::npos) continue;
    std::string target = line.substr(mark.size(), end - mark.size());
    if (fs::exists(src / target)) out.push_back(std::move(target));
  }
  return out;
}

}  // namespace

TEST(Layers, TheRuleCatchesEachWrongWay) {
  struct Case {
    const char* file;
    const char* target;
    bool wrong;
  };
  const Case CASES[] = {
      {"core/doc/records/comments.cpp", "core/doc/judgement/punct.h", true},
      {"core/doc/package/package_check.cpp", "core/doc/records/comments.h", true},
      {"core/doc/xml/xml.h", "core/format_check/check.h", true},
      {"core/common/json.h", "core/doc/xml/xml.h", true},
      {"core/headings_fix/report_docx.cpp", "app/buildinfo/buildinfo.h", true},
      {"core/doc/reading/zones.h", "core/doc/records/records.h", false},
      {"core/doc/judgement/punct.h", "core/doc/judgement/conformance.h", false},
      {"core/doc/xml/xml_parse.cpp", "core/common/unicode.h", false},
      {"core/headings_fix/fix.cpp", "core/doc/judgement/conformance.h", false},
      {"app/engine/engine.cpp", "app/buildinfo/buildinfo.h", false},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(std::string(c.file) + " -> " + c.target);
    EXPECT_EQ(!wrong_way(c.file, c.target).empty(), c.wrong);
  }
}

TEST(Layers, NoIncludeOfSrcRunsTheWrongWay) {
  const fs::path src = testsupport::source_dir() / "src";
  ASSERT_TRUE(fs::is_directory(src / "core/doc"));
  std::size_t files = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    ++files;
    const std::string file = fs::relative(e.path(), src).generic_string();
    for (const std::string& target : src_includes(e.path(), src))
      if (const std::string why = wrong_way(file, target); !why.empty())
        ADD_FAILURE() << file << " includes " << target << ": " << why;
  }
  EXPECT_GT(files, 100u);
}
