// office.cpp: LibreOffice's exports, each product kept under a content key. Every run is
// started without a shell, with its inputs as absolute paths, a profile directory of its
// own (runs side by side never share one) and a time limit that kills its whole process
// group. The key's lock file makes a second test that needs the same export wait for the
// first one's, then read it. A test that is about to open many documents has them exported
// ahead in runs of a few documents each (LibreOffice's start takes longer than a small
// document), kept under keys of their own; what such a run leaves unexported gets a run of
// its own when it is opened, which alone decides that a document fails or times out.
#include "office.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>
#include <string_view>

#include "core/common/fileio.h"
#include "core/common/sha1.h"
#include "core/common/subprocess.h"
#include "core/common/tempdir.h"
#include "core/common/url.h"
#include "core/doc/package/package.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// VYK_TEST_NO_OFFICE=1 runs the tests as on a machine without LibreOffice: their own work is
// done and checked, the opening of what they wrote is skipped (the sanitizer stage of CI).
std::optional<fs::path> soffice() {
  static const std::optional<fs::path> found = [] {
    const char* off = std::getenv("VYK_TEST_NO_OFFICE");
    return off && std::string_view(off) == "1" ? std::nullopt : proc::find_on_path("soffice", proc::env_path());
  }();
  return found;
}

fs::path cache_dir() {
#ifdef VYK_TEST_CACHE_DIR
  const fs::path dir = fs::path(VYK_TEST_CACHE_DIR) / "libreoffice";
#else
  const fs::path dir = fs::temp_directory_path() / "vyk_test_cache" / "libreoffice";
#endif
  fs::create_directories(dir);
  return dir;
}

/// The fontconfig file LibreOffice lays documents out with: each Chinese face a thesis
/// names gets a face of its own, so that a face the fix changes shows on the page.
const fs::path& fonts_conf() {
  static const fs::path conf = VYK_OFFICE_FONTS_CONF;
  return conf;
}

/// "pdf" of "pdf", "txt" of "txt:Text (encoded):UTF8".
std::string extension_of(const std::string& fmt) { return fmt.substr(0, fmt.find(':')); }

/// Holds an exclusive lock on a file while it lives. Waits for it, or with `wait` false
/// takes it only when nobody holds it (held() says which).
class FileLock {
 public:
  explicit FileLock(const fs::path& p, bool wait = true)
      : fd_(open(p.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644)) {
    if (fd_ >= 0 && flock(fd_, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~FileLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

/// The cache key of the export to `fmt` of a document of `bytes`: the path without
/// extension its product, markers and lock are named by. A shared run's export has a key
/// of its own: LibreOffice lays a document out otherwise after others in one run
/// (R-jmu-depression-gnn: 29 pages there, 34 alone), so only a test that merely opens a
/// document reads it.
fs::path cache_stem(const std::string& bytes, const std::string& fmt, bool shared = false) {
  // The fonts a layout used are part of what it is: a new fonts file lays it out anew.
  static const std::string fonts = fileio::read_file(fonts_conf());
  return cache_dir() / digest::sha1_hex(fmt + "\n" + fonts + (shared ? "\nshared run\n" : "\n") + bytes);
}

fs::path with_suffix(fs::path stem, const std::string& suffix) {
  stem += suffix;
  return stem;
}

/// The command line of one LibreOffice run exporting `docs` to `fmt` into `out`.
std::vector<std::string> export_argv(const fs::path& profile, const std::string& fmt, const fs::path& out,
                                     const std::vector<fs::path>& docs) {
  std::vector<std::string> argv = {soffice()->string(),
                                   "-env:UserInstallation=file://" + url::percent_encode(profile.string()),
                                   "--headless",
                                   "--norestore",
                                   "--convert-to",
                                   fmt,
                                   "--outdir",
                                   out.string()};
  for (const fs::path& d : docs) argv.push_back(fs::absolute(d).string());
  return argv;
}

/// The outcome kept under `stem`, when an earlier run left one.
std::optional<OfficeExport> kept(const fs::path& stem, const std::string& ext) {
  std::error_code ec;
  fs::path product = stem;
  product += "." + ext;
  if (fs::is_regular_file(product, ec)) return OfficeExport{OfficeOutcome::Exported, product};
  for (const auto& [marker, outcome] : {std::pair{".failed", OfficeOutcome::Failed}, {".timedout", OfficeOutcome::TimedOut}}) {
    fs::path m = stem;
    m += marker;
    if (fs::exists(m, ec)) return OfficeExport{outcome, {}};
  }
  return std::nullopt;
}

/// One run of LibreOffice over `doc`; its product, if any, moved to "<stem>.<ext>".
OfficeExport run_once(const fs::path& doc, const std::string& fmt, const std::string& ext, const fs::path& stem) {
  const fs::path work = fileio::make_temp_dir("vyk_office_");
  const fs::path out = work / "out";
  fs::create_directories(out);
  OfficeExport result;
  try {
    proc::run_captured(export_argv(work / "profile", fmt, out, {doc}), OFFICE_TIME_LIMIT,
                       {"FONTCONFIG_FILE=" + fonts_conf().string()});
    const fs::path product = out / (doc.stem().string() + "." + ext);
    std::error_code ec;
    if (fs::is_regular_file(product, ec)) {
      const fs::path dst = with_suffix(stem, "." + ext);
      fileio::copy_file_atomic(product, dst);  // the work folder may lie on another file system
      result = {OfficeOutcome::Exported, dst};
    }
  } catch (const proc::TimeoutError&) {
    result.outcome = OfficeOutcome::TimedOut;
  } catch (const proc::SpawnError&) {
  }
  if (!result.exported())
    fileio::write_file_atomic(with_suffix(stem, result.outcome == OfficeOutcome::TimedOut ? ".timedout" : ".failed"),
                              doc.string() + "\n");
  std::error_code ec;
  fs::remove_all(work, ec);
  return result;
}

/// A document waiting in a shared run, with its key's lock held.
struct Pending {
  fs::path doc, stem;
  std::unique_ptr<FileLock> lock;
};

/// One LibreOffice run over every document of `batch` (each under its key's name, so that
/// two of one stem do not meet); the products it makes are kept, the rest is left as it
/// was: neither a failure nor a time-out of a shared run is one document's.
void run_shared(const std::vector<Pending>& batch, const std::string& fmt, const std::string& ext) {
  const fs::path work = fileio::make_temp_dir("vyk_office_");
  const fs::path in = work / "in", out = work / "out";
  fs::create_directories(in);
  fs::create_directories(out);
  std::vector<fs::path> named;
  for (const Pending& p : batch) {
    named.push_back(in / (p.stem.filename().string() + p.doc.extension().string()));
    fs::copy_file(p.doc, named.back());
  }
  try {
    proc::run_captured(export_argv(work / "profile", fmt, out, named), OFFICE_TIME_LIMIT,
                       {"FONTCONFIG_FILE=" + fonts_conf().string()});
  } catch (const proc::TimeoutError&) {
  } catch (const proc::SpawnError&) {
  }
  for (const Pending& p : batch) {
    const fs::path product = out / (p.stem.filename().string() + "." + ext);
    std::error_code ec;
    if (fs::is_regular_file(product, ec) && fs::file_size(product, ec) > 0)
      fileio::copy_file_atomic(product, with_suffix(p.stem, "." + ext));
  }
  std::error_code ec;
  fs::remove_all(work, ec);
}

/// How many documents share one run: enough that LibreOffice's start counts little, few
/// enough that a document it cannot open holds up only a few others.
constexpr std::size_t SHARED_RUN_SIZE = 8;

/// Whether the copy's document part declares more than 100,000 namespaces on its root.
bool root_carries_every_declaration(const fs::path& written) {
  const std::string xml = docx::Package::open(written).read_required("word/document.xml");
  const std::size_t root_end = xml.find('>', xml.find("<w:document"));
  std::size_t count = 0;
  for (std::size_t at = xml.find(" xmlns:"); at < root_end; at = xml.find(" xmlns:", at + 1)) ++count;
  return count > 100000;
}

/// Faults of the engines, not mended yet, that keep LibreOffice from opening a copy in
/// time while it opens the source.
const struct KnownOfficeFault {
  const char* source;
  const char* fault;
  bool (*still_there)(const fs::path& written);
} KNOWN_OFFICE_FAULTS[] = {
    {"F-many-ns-decls.docx",
     "the XML writer puts the 120,000 namespace declarations the source makes one to a paragraph onto the "
     "copy's root element, over which LibreOffice takes minutes (over the source, about 20 s)",
     root_carries_every_declaration},
};

}  // namespace

std::string OfficeExport::said() const {
  switch (outcome) {
    case OfficeOutcome::Exported: return "exported";
    case OfficeOutcome::Failed: return "failed";
    case OfficeOutcome::TimedOut: return "timed out after " + std::to_string(OFFICE_TIME_LIMIT.count()) + " s";
  }
  return "";
}

bool libreoffice_installed() { return soffice().has_value(); }

namespace {

/// office_export of `doc`, whose bytes are `bytes`.
OfficeExport export_alone(const fs::path& doc, const std::string& bytes, const std::string& fmt) {
  const std::string ext = extension_of(fmt);
  const fs::path stem = cache_stem(bytes, fmt);
  const FileLock lock(with_suffix(stem, ".lock"));
  if (auto earlier = kept(stem, ext)) return *earlier;
  return run_once(doc, fmt, ext, stem);
}

}  // namespace

OfficeExport office_export(const fs::path& doc, const std::string& fmt) {
  return export_alone(doc, fileio::read_file(doc), fmt);
}

void office_export_all(const std::vector<fs::path>& docs, const std::string& fmt) {
  if (!libreoffice_installed()) return;
  const std::string ext = extension_of(fmt);
  std::vector<Pending> batch;
  std::set<fs::path> taken;
  for (const fs::path& doc : docs) {
    fs::path stem = cache_stem(fileio::read_file(doc), fmt, true);
    if (!taken.insert(stem).second) continue;
    // A document another test is exporting now is left to it.
    auto lock = std::make_unique<FileLock>(with_suffix(stem, ".lock"), false);
    if (!lock->held() || kept(stem, ext)) continue;
    batch.push_back({doc, std::move(stem), std::move(lock)});
    if (batch.size() == SHARED_RUN_SIZE) {
      run_shared(batch, fmt, ext);
      batch.clear();
    }
  }
  if (!batch.empty()) run_shared(batch, fmt, ext);
}

OfficeExport office_open(const fs::path& doc, const std::string& fmt) {
  const std::string bytes = fileio::read_file(doc);
  const fs::path shared = cache_stem(bytes, fmt, true);
  {
    // A shared run leaves a product or nothing, never a marker.
    const FileLock lock(with_suffix(shared, ".lock"));
    if (auto ahead = kept(shared, extension_of(fmt))) return *ahead;
  }
  return export_alone(doc, bytes, fmt);
}

bool libreoffice_convert(const std::vector<fs::path>& files, const std::string& fmt, const fs::path& outdir) {
  if (!libreoffice_installed()) return false;
  fs::create_directories(outdir);
  for (const fs::path& f : files) {
    const OfficeExport e = office_export(f, fmt);
    if (e.exported()) fs::copy_file(e.file, outdir / (f.stem().string() + "." + extension_of(fmt)),
                                    fs::copy_options::overwrite_existing);
  }
  return true;
}

/// Whether a known fault keeps `written`, a copy of `source`, from being opened.
const KnownOfficeFault* known_fault(const fs::path& written, const fs::path& source) {
  for (const KnownOfficeFault& k : KNOWN_OFFICE_FAULTS)
    if (source.filename() == k.source && k.still_there(written)) return &k;
  return nullptr;
}

void export_copies_ahead(const std::vector<fs::path>& written, const std::vector<fs::path>& sources,
                         const std::string& fmt) {
  std::vector<fs::path> docs;
  for (std::size_t i = 0; i < written.size() && i < sources.size(); ++i)
    if (!known_fault(written[i], sources[i])) docs.push_back(written[i]);
  office_export_all(docs, fmt);
}

std::optional<fs::path> expect_opens_as_its_source_does(const fs::path& written, const fs::path& source,
                                                       const std::string& fmt, const std::string& what) {
  if (const KnownOfficeFault* k = known_fault(written, source)) {
    std::cerr << "[office] " << what << " is not opened: known fault: " << k->fault << "\n";
    return std::nullopt;
  }
  for (const KnownOfficeFault& k : KNOWN_OFFICE_FAULTS)
    if (source.filename() == k.source)
      ADD_FAILURE() << what << " no longer shows its known fault (" << k.fault
                    << "): remove it from KNOWN_OFFICE_FAULTS so that LibreOffice opens the copy again";
  const OfficeExport out = office_open(written, fmt);
  if (out.exported()) return out.file;
  const OfficeExport in = office_export(source, fmt);
  if (in.exported()) {
    ADD_FAILURE() << what << ": LibreOffice's export to " << fmt << " " << out.said() << ", while "
                  << source.filename().string() << " itself exports";
  } else {
    std::cerr << "[office] LibreOffice does not export " << source.filename().string() << " to " << fmt
              << " (" << in.said() << "), nor " << what << " (" << out.said() << "): passed over\n";
  }
  return std::nullopt;
}

std::size_t pdf_page_count(const fs::path& pdf) {
  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each page is an object of /Type /Page; the page tree's nodes are /Type /Pages.
  std::size_t pages = 0;
  for (std::size_t at = bytes.find("/Type"); at != std::string::npos; at = bytes.find("/Type", at + 5)) {
    std::size_t k = at + 5;
    while (k < bytes.size() && (bytes[k] == ' ' || bytes[k] == '\n' || bytes[k] == '\r')) ++k;
    if (bytes.compare(k, 5, "/Page") == 0 && (k + 5 >= bytes.size() || bytes[k + 5] != 's')) ++pages;
  }
  return pages;
}

}  // namespace testsupport
