// corpus.h: the shared test documents every corpus test walks, in one list: the folders
// corpus/, corpus-next/, corpus-real/ and corpus-real-2/ under ../shared/ beside the repository root, each
// document with the kind of its folder and, for a thesis, the template of its own school.
// A folder that is absent is passed over, and said so once on standard error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

/// What a corpus document is, by the folder that holds it.
enum class CorpusKind {
  /// corpus/templates: school templates written by Word (no requirement comments).
  Template,
  /// corpus/robustness: odd, damaged and hostile packages gathered from other programs.
  Robustness,
  /// corpus/synthetic and corpus-next/synthetic: generated templates and theses; a thesis's
  /// planted faults and counts are in its .truth.json.
  Synthetic,
  /// corpus-next/hostile: packages crafted to stress the reader and the writer.
  Hostile,
  /// corpus-real and corpus-real-2: a real thesis or report (R-*).
  RealThesis,
  /// corpus-real and corpus-real-2: a real school template (T-*).
  RealTemplate,
};

/// One corpus document.
struct CorpusDoc {
  std::filesystem::path path;
  /// "corpus", "corpus-next", "corpus-real" or "corpus-real-2".
  std::string folder;
  CorpusKind kind = CorpusKind::Robustness;
  /// Its .truth.json beside it; empty when it has none.
  std::filesystem::path truth;
  /// For a thesis, the template of its own school, when the corpus has it: for a real
  /// thesis the first named in its folder's SOURCES.tsv `pairs_with`; for a synthetic one
  /// the synthetic template whose truth's `school` is the thesis's `profile_name`.
  std::optional<std::filesystem::path> paired_template;

  /// The file name without its folder ("R-ustc-wgan.docx"), for messages and kept files.
  std::string name() const { return path.filename().string(); }
  /// A filled document: a real thesis or report, or a synthetic thesis ("thesis-*").
  bool is_thesis() const;
  /// A school template: corpus/templates, a real one (T-*) or a synthetic one ("template-*").
  bool is_template() const;
  /// A package made to be odd or hostile (corpus/robustness, corpus-next/hostile).
  bool is_odd_package() const { return kind == CorpusKind::Robustness || kind == CorpusKind::Hostile; }
  /// Whether a person has read this document's rendered pages for the tests that compare
  /// with such a reading (judged findings, heading tables), and whether the tests that lay
  /// whole copies out in LibreOffice as PDF take it.
  /// The second real set (corpus-real-2) is not read yet; its theses and templates go
  /// through every other corpus test (its copies read as text by LibreOffice too), and
  /// laying them out as well would take the suite past its time on two cores.
  bool is_read_by_hand() const { return folder != "corpus-real-2"; }
};

/// The folder VYK_SHARED_DIR names, else ../shared beside the repository root (VYK_SOURCE_DIR, else cwd).
std::filesystem::path shared_dir();

/// The directory of one corpus folder ("corpus-real"): shared_dir() / folder.
std::filesystem::path corpus_folder_dir(const std::string& folder);

/// Every .docx, .dotx and .docm of the four folders that are present, sorted by folder
/// (corpus, corpus-next, corpus-real, corpus-real-2) and then by path. The first call says on standard
/// error which folders are absent.
const std::vector<CorpusDoc>& corpus_documents();

/// The documents of one kind, in the same order.
std::vector<CorpusDoc> corpus_documents(CorpusKind kind);

/// The documents the predicate holds for ([](const CorpusDoc& d) { return d.is_thesis(); }).
template <class Pred>
std::vector<CorpusDoc> corpus_documents_where(Pred pred) {
  std::vector<CorpusDoc> out;
  for (const auto& d : corpus_documents())
    if (pred(d)) out.push_back(d);
  return out;
}

/// The corpus document with this file name, when present.
std::optional<CorpusDoc> corpus_document(const std::string& file_name);

/// The path of the corpus document with this file name; empty when it is absent.
std::filesystem::path corpus_path(const std::string& file_name);

}  // namespace testsupport
