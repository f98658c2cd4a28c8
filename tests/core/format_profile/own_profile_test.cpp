// Every school template of the shared corpora checked against its own profile: what the
// check still finds must be the template's own slip (a sample paragraph that breaks the
// rule its own text, comments or other samples state), each listed in
// own_profile_slips.tsv with the paragraph it quotes and why it is a slip, or marked as a
// misreading of the check's own; nothing the profile decides is 高. A finding the table
// does not list is a profile that misreads its template; a line the check no longer
// finds is stale and goes. Skipped for templates the corpora lack.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "core/common/fileio.h"
#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "corpus.h"
#include "docx_fixture.h"

namespace fs = std::filesystem;

namespace {

/// The templates: every corpus folder's, and corpus-real-2's by name.
std::vector<std::pair<std::string, fs::path>> templates() {
  std::vector<std::pair<std::string, fs::path>> out;
  for (const auto& d : testsupport::corpus_documents_where([](const testsupport::CorpusDoc& d) { return d.is_template(); }))
    if (d.truth.empty()) out.emplace_back(d.name(), d.path);  // the synthetic ones have their truth tests
  const fs::path second = testsupport::shared_dir() / "corpus-real-2";
  if (fs::is_directory(second))
    for (const auto& e : fs::directory_iterator(second)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("T-", 0) == 0 && (e.path().extension() == ".docx" || e.path().extension() == ".dotx"))
        out.emplace_back(name, e.path());
    }
  std::sort(out.begin(), out.end());
  return out;
}

/// template -> "severity\tmessage" -> why it is the template's own slip.
std::map<std::string, std::map<std::string, std::string>> listed_slips() {
  std::map<std::string, std::map<std::string, std::string>> out;
  std::istringstream in(fileio::read_file(testsupport::source_dir() / "tests/core/format_profile/own_profile_slips.tsv"));
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cols;
    std::stringstream ss(line);
    for (std::string c; std::getline(ss, c, '\t');) cols.push_back(c);
    EXPECT_EQ(cols.size(), 4u) << "own_profile_slips.tsv:" << n;
    if (cols.size() != 4) continue;
    out[cols[0]][cols[1] + "\t" + cols[2]] = cols[3];
  }
  return out;
}

}  // namespace

TEST(OwnProfile, EachTemplateFindsOnlyItsOwnSlips) {
  const auto all = templates();
  if (all.empty()) GTEST_SKIP() << "no school template in the shared corpora";
  const auto slips = listed_slips();
  testsupport::TempDir dir;
  for (const auto& [name, path] : all) {
    SCOPED_TRACE(name);
    const fs::path profile_path = dir / (name + ".json");
    fileio::write_file_atomic(profile_path, format_profile::profile_text(format_profile::extract(path)));
    const Json profile = format_checker::load_profile(profile_path.string());
    const format_checker::diagnosis d = format_checker::_diagnose(path, profile);
    const auto listed = slips.count(name) ? slips.at(name) : std::map<std::string, std::string>{};
    std::set<std::string> found;
    for (const format_checker::check_issue& issue : d.all_issues) {
      const std::string key = issue.severity + "\t" + issue.msg;
      found.insert(key);
      // What the profile decides (a value the check names as the template's) is never 高.
      for (const char* by : {"（模板文字）", "（模板样例）", "（模板样式）"})
        if (issue.msg.find(by) != std::string::npos) {
          EXPECT_NE(issue.severity, "高") << issue.msg;
        }
      EXPECT_TRUE(listed.count(key)) << "not listed as the template's own slip:\n" << name << "\t" << key << "\t";
    }
    for (const auto& [key, why] : listed)
      EXPECT_TRUE(found.count(key)) << "listed but no longer found: " << key << " (" << why << ")";
  }
}
