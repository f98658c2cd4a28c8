#include "docx_fixture.h"

#include <fstream>
#include <iterator>

#include <minizip/zip.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "vyk_test_XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

const char* const WORD_NS_DECLS =
    R"(xmlns:wpc="http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas" )"
    R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
    R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
    R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" )"
    R"(xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math" )"
    R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
    R"(xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" )"
    R"(xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" )"
    R"(xmlns:v="urn:schemas-microsoft-com:vml" mc:Ignorable="w14")";

std::string document_xml(const std::string& body_xml) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n<w:document " +
         WORD_NS_DECLS + "><w:body>" + body_xml + "</w:body></w:document>";
}

std::filesystem::path write_zip(const fs::path& path, const std::vector<RawEntry>& entries) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) throw std::runtime_error("cannot create " + path.string());
  for (const auto& e : entries) {
    zip_fileinfo zi{};
    zi.dosDate = (44u << 25) | (1u << 21) | (2u << 16) | (3u << 11) | (4u << 5) | 5u;  // 2024-01-02 03:04:10
    zi.external_fa = 0644u << 16;
    if (zipOpenNewFileInZip64(zf, e.name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, e.stored ? 0 : Z_DEFLATED,
                              e.stored ? 0 : Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
        (!e.data.empty() && zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())) != ZIP_OK) ||
        zipCloseFileInZip(zf) != ZIP_OK)
      throw std::runtime_error("cannot write " + e.name);
  }
  zipClose(zf, nullptr);
  return path;
}

static const char* CONTENT_TYPES =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Default Extension="png" ContentType="image/png"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(</Types>)";

static const char* ROOT_RELS =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

static std::string doc_rels(bool with_styles) {
  std::string s = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n" +
                  R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  if (with_styles)
    s += R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
  return s + "</Relationships>";
}

std::filesystem::path write_docx(const fs::path& path, const DocxParts& parts) {
  std::map<std::string, std::string> all;
  all["[Content_Types].xml"] = CONTENT_TYPES;
  all["_rels/.rels"] = ROOT_RELS;
  all["word/document.xml"] = parts.document;
  all["word/_rels/document.xml.rels"] = doc_rels(!parts.styles.empty());
  if (!parts.styles.empty()) all["word/styles.xml"] = parts.styles;
  for (const auto& [k, v] : parts.extra) all[k] = v;
  std::vector<RawEntry> entries;
  for (const char* first : {"[Content_Types].xml", "_rels/.rels", "word/document.xml"}) {
    entries.push_back({first, all[first], false});
    all.erase(first);
  }
  for (const auto& [k, v] : all) entries.push_back({k, v, false});
  return write_zip(path, entries);
}

std::filesystem::path docx_with_body(const fs::path& path, const std::string& body_xml,
                                     const std::string& styles_inner) {
  DocxParts parts;
  parts.document = document_xml(body_xml);
  if (!styles_inner.empty())
    parts.styles = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\n" +
                   R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" +
                   styles_inner + "</w:styles>";
  return write_docx(path, parts);
}

fs::path source_dir() {
  if (const char* s = std::getenv("VYK_SOURCE_DIR")) return s;
  return fs::current_path();
}

fs::path corpus_dir() {
  fs::path c = source_dir() / ".." / "shared" / "corpus";
  std::error_code ec;
  if (fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec);
  return {};
}

std::vector<fs::path> corpus_files(const std::string& ext) {
  std::vector<fs::path> out;
  fs::path c = corpus_dir();
  if (c.empty()) return out;
  for (const auto& e : fs::recursive_directory_iterator(c))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

bool libreoffice_convert(const std::vector<fs::path>& files, const std::string& fmt, const fs::path& outdir) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) return false;
  TempDir profile;
  // Arguments go straight to exec, never through a shell, so any file name is safe.
  std::vector<std::string> args = {"soffice", "-env:UserInstallation=file://" + profile.path().string(),
                                   "--headless", "--norestore", "--convert-to", fmt, "--outdir", outdir.string()};
  for (const auto& f : files) args.push_back(f.string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    execvp("soffice", argv.data());
    _exit(127);
  }
  if (pid > 0) {
    int status = 0;
    waitpid(pid, &status, 0);  // per-file failures show as missing outputs
  }
  return true;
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
