// The profile of each real school template against a table of what that template states,
// written by hand from its styles, its sample paragraphs and its pages (template_tables/,
// one file per template, one line per value: the profile key path, the value as JSON, and
// where the template states it). A person re-judges a value by reading its line.
// Skipped for a template the shared corpus does not hold.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "core/common/fileio.h"
#include "core/common/unicode.h"
#include "core/format_profile/format_profile.h"
#include "corpus.h"
#include "docx_fixture.h"

namespace fs = std::filesystem;

namespace {

struct TableLine {
  int line_no = 0;
  std::string path;
  Json want;
  std::string where;
};

std::vector<TableLine> read_table(const fs::path& file) {
  std::vector<TableLine> out;
  std::istringstream in(fileio::read_file(file));
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    EXPECT_TRUE(tab1 != std::string::npos && tab2 != std::string::npos) << file.filename() << ":" << n;
    if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
    out.push_back({n, line.substr(0, tab1), js::parse(line.substr(tab1 + 1, tab2 - tab1 - 1)), line.substr(tab2 + 1)});
  }
  return out;
}

/// The member at a dotted path ("levels.body.sz", "refExample.0"); a last step "#" is the
/// member's size. Null where the path leads nowhere.
Json at_path(const Json& root, const std::string& path) {
  const Json* cur = &root;
  std::size_t from = 0;
  while (from <= path.size()) {
    const std::size_t dot = std::min(path.find('.', from), path.size());
    const std::string step = path.substr(from, dot - from);
    from = dot + 1;
    if (step == "#") return cur->is_structured() ? Json(cur->size()) : Json();
    if (cur->is_object() && cur->contains(step)) cur = &(*cur)[step];
    else if (cur->is_array() && !step.empty() && step.find_first_not_of("0123456789") == std::string::npos &&
             std::stoul(step) < cur->size())
      cur = &(*cur)[std::stoul(step)];
    else return Json();
  }
  return *cur;
}

}  // namespace

TEST(TemplateTables, EveryStatedValueIsInTheProfile) {
  const fs::path dir = testsupport::source_dir() / "tests/core/format_profile/template_tables";
  std::vector<fs::path> tables;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".tsv") tables.push_back(e.path());
  std::sort(tables.begin(), tables.end());
  ASSERT_FALSE(tables.empty());
  bool any = false;
  for (const fs::path& table : tables) {
    const std::string name = table.stem().string();  // the template's file name
    const std::optional<testsupport::CorpusDoc> doc = testsupport::corpus_document(name);
    if (!doc) continue;
    any = true;
    SCOPED_TRACE(name);
    const Json profile = format_profile::extract(doc->path);
    const std::vector<TableLine> lines = read_table(table);
    std::size_t right = 0;
    for (const TableLine& l : lines) {
      const Json got = at_path(profile, l.path);
      if (got == l.want) ++right;
      else ADD_FAILURE() << table.filename().string() << ":" << l.line_no << " " << l.path << ": want " << l.want.dump()
                         << ", the profile has " << got.dump() << " (" << l.where << ")";
    }
    std::cout << name << ": " << right << " / " << lines.size() << " right\n";
  }
  if (!any) GTEST_SKIP() << "no template of the tables is in the shared corpus";
}
