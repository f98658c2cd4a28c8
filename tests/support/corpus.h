// corpus.h: the shared test documents every corpus test walks, in one list: the folders
// corpus/, corpus-next/ and corpus-real/ under ../shared/ beside the repository root, each
// document with the kind of its folder and, for a real thesis, the school template it pairs
// with. A folder that is absent is passed over, and said so once on standard error.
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
  /// corpus-real: a real thesis or report (R-*).
  RealThesis,
  /// corpus-real: a real school template (T-*).
  RealTemplate,
};

/// One corpus document.
struct CorpusDoc {
  std::filesystem::path path;
  /// "corpus", "corpus-next" or "corpus-real".
  std::string folder;
  CorpusKind kind = CorpusKind::Robustness;
  /// Its .truth.json beside it; empty when it has none.
  std::filesystem::path truth;
  /// For a real thesis: the template of its own school (the first named in the folder's
  /// SOURCES.tsv `pairs_with`), when that template is in the folder.
  std::optional<std::filesystem::path> paired_template;

  /// The file name without its folder ("R-ustc-wgan.docx"), for messages and kept files.
  std::string name() const { return path.filename().string(); }
};

/// ../shared beside the repository root (VYK_SOURCE_DIR, else the current directory).
std::filesystem::path shared_dir();

/// Every .docx, .dotx and .docm of the three folders that are present, sorted by folder
/// (corpus, corpus-next, corpus-real) and then by path. The first call says on standard
/// error which folders are absent.
const std::vector<CorpusDoc>& corpus_documents();

/// The documents of one kind, in the same order.
std::vector<CorpusDoc> corpus_documents(CorpusKind kind);

/// The corpus document with this file name, when present.
std::optional<CorpusDoc> corpus_document(const std::string& file_name);

}  // namespace testsupport
