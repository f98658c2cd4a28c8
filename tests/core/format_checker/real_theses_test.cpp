// The check on the real theses of the shared corpus (both real sets), generic and against
// each thesis's own school profile: every finding it reports stands in the thesis's table
// under real_theses/, where a person who read the rendered pages and the XML judged it. A finding
// the table does not hold, or one judged false, fails; so does a true finding the check no
// longer reports. A false finding whose cause lies outside the checks (the reading of roles
// and levels, the profile's values, the format judgement the fix shares) is judged so in
// the table, to be judged again when that cause is mended.
//
// A table line: mode (generic or profile), severity, message, verdict, reason, split by
// tabs. Verdicts: true, false, false-reading, false-profile, false-format, unjudged. With
// VYK_UPDATE_EXPECTED set, each table is rewritten: the judgements of the findings still
// reported are kept, new findings come in as unjudged, and findings no longer reported go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/common/fileio.h"
#include "core/doc/reading/heading_styles.h"
#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "corpus.h"
#include "docx_fixture.h"
#include "kept_file.h"

using namespace format_checker;
namespace fs = std::filesystem;

namespace {

// Verdicts that let a finding stand: it is true, or its cause lies outside the checks.
bool standing(const std::string& verdict) {
  return verdict == "true" || verdict == "false-reading" || verdict == "false-profile" || verdict == "false-format";
}

struct Judgement {
  std::string verdict;
  std::string reason;
};

// Key of a finding in a table: its mode, severity and message.
using Key = std::tuple<std::string, std::string, std::string>;

struct Table {
  std::vector<Key> order;  // as the file lists them
  std::map<Key, Judgement> lines;
};

fs::path table_path(const testsupport::CorpusDoc& doc) {
  return testsupport::source_dir() / "tests/core/format_checker/real_theses" / (doc.path.stem().string() + ".tsv");
}

Table read_table(const fs::path& path) {
  Table t;
  if (!fs::exists(path)) return t;
  std::istringstream in(fileio::read_file(path));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with("#")) continue;
    const std::vector<std::string> f = testsupport::split_tabs(line);
    if (f.size() < 4) {
      ADD_FAILURE() << path.filename() << ": a line without its verdict: " << line;
      continue;
    }
    const Key key{f[0], f[1], f[2]};
    t.order.push_back(key);
    t.lines[key] = {f[3], f.size() > 4 ? f[4] : ""};
  }
  return t;
}

void write_table(const fs::path& path, const std::vector<Key>& found, const Table& old) {
  std::string text = "# mode\tseverity\tmessage\tverdict\treason\n";
  for (const Key& k : found) {
    const auto it = old.lines.find(k);
    const Judgement j = it == old.lines.end() ? Judgement{"unjudged", ""} : it->second;
    text += std::get<0>(k) + "\t" + std::get<1>(k) + "\t" + std::get<2>(k) + "\t" + j.verdict + "\t" + j.reason + "\n";
  }
  fs::create_directories(path.parent_path());
  fileio::write_file_atomic(path, text);
}

// Every finding of a diagnosis, the structural pages' included, under its mode.
void add_findings(const std::string& mode, const diagnosis& d, std::vector<Key>& out) {
  for (const auto* list : {&d.all_issues, &d.struct_issues})
    for (const check_issue& f : *list) out.emplace_back(mode, f.severity, f.msg);
}

}  // namespace

TEST(RealTheses, EveryFindingIsJudgedAndNoneIsFalse) {
  const std::vector<testsupport::CorpusDoc> theses = testsupport::corpus_documents_where(
      [](const testsupport::CorpusDoc& d) { return d.kind == testsupport::CorpusKind::RealThesis; });
  if (theses.empty()) GTEST_SKIP() << "../shared/corpus-real is absent";
  const bool update = std::getenv("VYK_UPDATE_EXPECTED") != nullptr;
  std::map<std::string, int> verdicts;
  for (const testsupport::CorpusDoc& doc : theses) {
    SCOPED_TRACE(doc.name());
    std::vector<Key> found;
    add_findings("generic", _diagnose(doc.path, Json()), found);
    if (doc.paired_template) {
      Json profile = format_profile::extract(*doc.paired_template);
      add_findings("profile", _diagnose(doc.path, docx::normalize_heading_styles(profile)), found);
    }
    const fs::path path = table_path(doc);
    const Table table = read_table(path);
    if (update) {
      write_table(path, found, table);
      continue;
    }
    for (const Key& k : found) {
      const auto it = table.lines.find(k);
      if (it == table.lines.end()) {
        ADD_FAILURE() << "not judged: " << std::get<0>(k) << "\t" << std::get<1>(k) << "\t" << std::get<2>(k);
        continue;
      }
      ++verdicts[it->second.verdict];
      EXPECT_TRUE(standing(it->second.verdict))
          << it->second.verdict << ": " << std::get<2>(k) << " (" << it->second.reason << ")";
    }
    // A true finding the check no longer reports is a fault it misses now.
    for (const Key& k : table.order) {
      if (table.lines.at(k).verdict != "true") continue;
      EXPECT_NE(std::find(found.begin(), found.end(), k), found.end())
          << "a true finding is no longer reported: " << std::get<0>(k) << "\t" << std::get<2>(k);
    }
  }
  for (const auto& [verdict, n] : verdicts) std::cout << verdict << ": " << n << "\n";
}
