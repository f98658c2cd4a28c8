// office.h: LibreOffice's headless export of test documents, as the tests that open what
// the engines write in an independent word processor need it. Each run has its own profile
// directory and time limit, and its whole process group is killed when the limit passes;
// each export is kept in the build tree under the hash of the document's bytes and the
// format, so that a document several tests open is exported once per build, and tests
// running side by side wait for one another's export instead of redoing it. A test about to
// open many documents exports them ahead, a few to a run: LibreOffice's start takes longer
// than a small document's export.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

/// How long one document may take LibreOffice (loading, laying out, writing): a real thesis
/// takes a few seconds, a crafted package with 120,000 paragraphs under a minute.
constexpr std::chrono::seconds OFFICE_TIME_LIMIT{240};

/// What one export came to.
enum class OfficeOutcome {
  Exported,  // the product is in `file`
  Failed,    // LibreOffice ended without writing it
  TimedOut,  // LibreOffice was still at it when the time limit passed
};

struct OfficeExport {
  OfficeOutcome outcome = OfficeOutcome::Failed;
  /// The export (in the build tree's cache: read it, do not change it), when Exported.
  std::filesystem::path file;

  bool exported() const { return outcome == OfficeOutcome::Exported; }
  /// "exported", "failed" or "timed out after 240 s", for messages.
  std::string said() const;
};

/// Whether LibreOffice's soffice is on PATH.
bool libreoffice_installed();

/// `doc` exported to `fmt` ("pdf", "odt", "txt:Text (encoded):UTF8": what --convert-to
/// takes) within OFFICE_TIME_LIMIT. Call only where libreoffice_installed().
OfficeExport office_export(const std::filesystem::path& doc, const std::string& fmt);

/// Exports ahead, a few to a run, every document of `docs` not exported so yet (nor being
/// exported by another test), for office_open. LibreOffice lays a document out otherwise
/// after others in one run, so these exports are kept apart from office_export's and only
/// tell that a document opens and what it holds, never its pages. A document a shared run
/// leaves unexported is not marked: office_open gives it a run of its own, which says how it
/// ended. Does nothing where LibreOffice is not installed.
void office_export_all(const std::vector<std::filesystem::path>& docs, const std::string& fmt);

/// The export of `doc` for a test that only opens it: the one office_export_all made ahead,
/// else office_export's.
OfficeExport office_open(const std::filesystem::path& doc, const std::string& fmt);

/// office_export_all over the copies `written` (each of the source at its index in
/// `sources`) that expect_opens_as_its_source_does will open: a copy that carries a known
/// fault is left out.
void export_copies_ahead(const std::vector<std::filesystem::path>& written,
                         const std::vector<std::filesystem::path>& sources, const std::string& fmt);

/// Exports every file to `fmt` into `outdir`, each as "<stem>.<extension of fmt>", one run
/// per file; a file LibreOffice does not export leaves no product. False when LibreOffice
/// is not installed.
bool libreoffice_convert(const std::vector<std::filesystem::path>& files, const std::string& fmt,
                         const std::filesystem::path& outdir);

/// The number of pages of a PDF file (its page objects); 0 when it cannot be read.
std::size_t pdf_page_count(const std::filesystem::path& pdf);

/// The export of `written` (office_open), a file an engine made from `source`. Where LibreOffice does not
/// export `written`, `source` is tried: if LibreOffice cannot export that either, the
/// document is one LibreOffice itself does not open (in time), which is said on standard
/// error by name; otherwise the test fails, naming `what` and how the export ended.
/// A source whose copies carry a known fault of the engines that keeps LibreOffice from
/// opening them in time (KNOWN_OFFICE_FAULTS in office.cpp) is not exported: the test
/// checks that the copy still carries that fault, and fails once it is mended, so that
/// its entry goes and the copy is opened again. nullopt unless `written` was exported.
std::optional<std::filesystem::path> expect_opens_as_its_source_does(const std::filesystem::path& written,
                                                                    const std::filesystem::path& source,
                                                                    const std::string& fmt, const std::string& what);

}  // namespace testsupport
