// corpus.cpp: walks the shared corpus folders once and names each document's kind.
#include "corpus.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "core/common/json.h"
#include "docx_fixture.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// This order is also the order of the listing, because walk_all handles one folder after another.
// The names matter too: a folder whose name begins with "corpus-real" has its files classed by
// file name, the others by subfolder.
const char* const FOLDERS[] = {"corpus", "corpus-next", "corpus-real", "corpus-real-2"};

// Searching from position 0 makes this a prefix test, so "corpus-real-2" passes and "corpus-next"
// does not.
bool is_real_folder(const std::string& folder) { return folder.rfind("corpus-real", 0) == 0; }

bool is_package(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".docx" || ext == ".dotx" || ext == ".docm";
}

// In a real folder only the file name decides, whatever the depth. Elsewhere the first component
// of the path below the folder decides: "hostile/x.docx" gives Hostile. A file directly in the
// folder has its own name as first component and so falls through to Robustness.
CorpusKind kind_of(const std::string& folder, const fs::path& rel) {
  const std::string top = rel.begin() == rel.end() ? std::string() : rel.begin()->string();
  if (is_real_folder(folder))
    return rel.filename().string().rfind("T-", 0) == 0 ? CorpusKind::RealTemplate : CorpusKind::RealThesis;
  if (top == "templates") return CorpusKind::Template;
  if (top == "synthetic") return CorpusKind::Synthetic;
  if (top == "hostile") return CorpusKind::Hostile;
  return CorpusKind::Robustness;
}

/// A real thesis's paired template: in its own folder, else in the other real folder (a
/// school whose template the other set holds).
std::optional<fs::path> find_real_template(const fs::path& shared, const std::string& own, const std::string& file) {
  // With an error_code, a lookup that fails counts as an absent file instead of throwing.
  std::error_code ec;
  if (fs::exists(shared / own / file, ec)) return shared / own / file;
  for (const char* folder : FOLDERS)
    if (is_real_folder(folder) && folder != own && fs::exists(shared / folder / file, ec)) return shared / folder / file;
  return std::nullopt;
}

/// file -> the first template file named in its pairs_with column.
std::map<std::string, std::string> read_pairs(const fs::path& sources_tsv) {
  std::map<std::string, std::string> pairs;
  // A missing list simply yields no lines, so the result is an empty map and the folder's theses
  // stay unpaired.
  std::ifstream in(sources_tsv);
  std::string line;
  std::vector<std::string> header;
  while (std::getline(in, line)) {
    std::vector<std::string> cols;
    std::stringstream ss(line);
    for (std::string c; std::getline(ss, c, '\t');) cols.push_back(c);
    // The first line that has cells becomes the header. The columns are then looked up by name, so
    // their order in the file is free.
    if (header.empty()) {
      header = cols;
      continue;
    }
    const auto file_col = std::find(header.begin(), header.end(), "file") - header.begin();
    const auto pair_col = std::find(header.begin(), header.end(), "pairs_with") - header.begin();
    // std::find returns the end for a column the header lacks, which gives header.size() as its
    // index. Rows no longer than the header are then skipped, as are rows too short to hold both
    // cells.
    if (static_cast<std::size_t>(std::max(file_col, pair_col)) >= cols.size()) continue;
    std::stringstream words(cols[pair_col]);
    // The cell may mix words and file names. For "see T-a.docx; T-b.docx", "see" has no package
    // extension, "T-a.docx;" loses its semicolon and is stored, and the break leaves "T-b.docx"
    // unread.
    for (std::string w; words >> w;) {
      while (!w.empty() && (w.back() == ',' || w.back() == ';')) w.pop_back();
      const fs::path wp(w);
      if (is_package(wp)) {
        pairs[cols[file_col]] = w;
        break;
      }
    }
  }
  return pairs;
}

// A truth file that cannot be read gives an empty string, so it costs its document the pairing but
// does not end the walk.
std::string truth_value(const fs::path& truth, const char* key) {
  if (truth.empty()) return "";
  try {
    return js::text_of(js::read_file(truth), key);
  } catch (const std::exception&) {
    return "";
  }
}

/// A synthetic thesis's school template: the synthetic template whose truth's `school`
/// is the thesis's `profile_name`.
void pair_synthetic_theses(std::vector<CorpusDoc>& docs) {
  // The templates are gathered in a pass of their own, since a thesis may come before its template
  // in the list. emplace keeps the first template of a school. Empty school names are left out, so
  // a thesis without a profile_name finds nothing.
  std::map<std::string, fs::path> by_school;
  for (const auto& d : docs)
    if (d.kind == CorpusKind::Synthetic && d.is_template())
      if (const std::string school = truth_value(d.truth, "school"); !school.empty()) by_school.emplace(school, d.path);
  for (auto& d : docs) {
    if (d.kind != CorpusKind::Synthetic || !d.is_thesis()) continue;
    auto it = by_school.find(truth_value(d.truth, "profile_name"));
    if (it != by_school.end()) d.paired_template = it->second;
  }
}

std::vector<CorpusDoc> walk_all() {
  std::vector<CorpusDoc> docs;
  const fs::path shared = shared_dir();
  for (const char* folder : FOLDERS) {
    const fs::path root = shared / folder;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
      std::cerr << "[corpus] " << (shared / folder).string() << " is absent: its tests are skipped\n";
      continue;
    }
    const auto pairs = read_pairs(root / "SOURCES.tsv");
    std::vector<CorpusDoc> here;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file() || !is_package(e.path())) continue;
      CorpusDoc d;
      d.path = e.path();
      d.folder = folder;
      d.kind = kind_of(folder, fs::relative(e.path(), root));
      // Only the last extension is replaced: "thesis-clean.docx" looks for
      // "thesis-clean.truth.json" beside it.
      fs::path truth = e.path();
      truth.replace_extension(".truth.json");
      if (fs::exists(truth, ec)) d.truth = truth;
      // Real theses can be paired at once, since their template is looked up on disk and not in
      // the list being built.
      if (d.kind == CorpusKind::RealThesis) {
        auto it = pairs.find(d.name());
        if (it != pairs.end()) d.paired_template = find_real_template(shared, folder, it->second);
      }
      here.push_back(std::move(d));
    }
    // Directory iteration has no promised order. Sorting inside each folder makes the listing
    // repeatable and keeps the folders in FOLDERS order.
    std::sort(here.begin(), here.end(), [](const CorpusDoc& a, const CorpusDoc& b) { return a.path < b.path; });
    docs.insert(docs.end(), here.begin(), here.end());
  }
  // This has to wait until all the folders are gathered, because a synthetic thesis may have its
  // template in another folder.
  pair_synthetic_theses(docs);
  return docs;
}

}  // namespace

bool CorpusDoc::is_thesis() const {
  return kind == CorpusKind::RealThesis || (kind == CorpusKind::Synthetic && name().rfind("thesis-", 0) == 0);
}

bool CorpusDoc::is_template() const {
  return kind == CorpusKind::Template || kind == CorpusKind::RealTemplate ||
         (kind == CorpusKind::Synthetic && name().rfind("template-", 0) == 0);
}

fs::path corpus_folder_dir(const std::string& folder) { return shared_dir() / folder; }

// An empty VYK_SHARED_DIR counts as unset. The path is made canonical, which removes the "..",
// only when the directory exists; otherwise it comes back as built, so messages can still show it.
fs::path shared_dir() {
  const char* given = std::getenv("VYK_SHARED_DIR");
  const fs::path s = given && *given ? fs::path(given) : source_dir() / ".." / "shared";
  std::error_code ec;
  return fs::is_directory(s, ec) ? fs::weakly_canonical(s, ec) : s;
}

// The walk runs on the first call, and later calls return the same list. The reference stays valid
// until the program ends, while the overloads and lookups below hand out copies.
const std::vector<CorpusDoc>& corpus_documents() {
  static const std::vector<CorpusDoc> all = walk_all();
  return all;
}

std::vector<CorpusDoc> corpus_documents(CorpusKind kind) {
  return corpus_documents_where([kind](const CorpusDoc& d) { return d.kind == kind; });
}

// When two folders hold the same file name, the one earlier in the listing is returned.
std::optional<CorpusDoc> corpus_document(const std::string& file_name) {
  for (const auto& d : corpus_documents())
    if (d.name() == file_name) return d;
  return std::nullopt;
}

fs::path corpus_path(const std::string& file_name) {
  const auto d = corpus_document(file_name);
  return d ? d->path : fs::path();
}

}  // namespace testsupport
