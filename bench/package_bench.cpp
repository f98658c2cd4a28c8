// Load + serialise every XML part + write a new package, on a large generated thesis
// (about 300 pages and 40 pictures), against the raw cost of inflating every entry,
// parsing every XML part with expat alone and deflating everything into a new ZIP.
// Parsing the thesis' main part into a tree and dropping it, against expat alone on the
// same bytes, shows what the tree itself costs.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <random>

#include "core/doc/package/package.h"
#include "core/doc/xml/xml.h"
#include "docx_fixture.h"

namespace fs = std::filesystem;
using namespace docx;

namespace {

const char* SENTENCE = "本文研究了格式检查的方法，并在多个学校的模板上进行了实验验证。";

// Thirty chapters of one heading and 100 paragraphs give 3,030 paragraphs. Each body paragraph has
// three runs that hold the sentence twice, so the main part repeats it 30 * 100 * 3 * 2 = 18,000
// times.
fs::path make_thesis(const fs::path& dir) {
  std::string body;
  for (int chap = 1; chap <= 30; ++chap) {
    body += "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>第" + std::to_string(chap) +
            "章 研究内容</w:t></w:r></w:p>";
    for (int para = 0; para < 100; ++para) {
      body += R"(<w:p><w:pPr><w:ind w:firstLineChars="200"/><w:spacing w:line="360" w:lineRule="auto"/></w:pPr>)";
      for (int run = 0; run < 3; ++run)
        body += std::string(R"(<w:r><w:rPr><w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr><w:t>)") + SENTENCE +
                SENTENCE + "</w:t></w:r>";
      body += "</w:p>";
    }
  }
  testsupport::DocxParts parts;
  parts.document = testsupport::document_xml(body);
  parts.styles = R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)";
  // The fixed seed makes the picture bytes the same in each process, so the deflate work can be
  // compared between runs.
  std::mt19937 rng(7);
  for (int i = 1; i <= 40; ++i) {
    std::string img(150 * 1024, '\0');
    // Keeping six of the eight bits leaves 64 byte values, so deflate can save at most about a
    // quarter: 150 KiB shrinks to no less than roughly 112 KiB.
    for (auto& c : img) c = static_cast<char>(rng() & 0x3f);  // compresses a little, like real images
    parts.extra["word/media/image" + std::to_string(i) + ".png"] = img;
  }
  return testsupport::write_docx(dir / "thesis.docx", parts);
}

// The members are initialised in the order they are declared, and each needs one above it: the
// folder must exist before the thesis is written, and the thesis before its size and main part are
// read.
struct Fixture {
  testsupport::TempDir dir;
  fs::path thesis = make_thesis(dir.path());
  std::uint64_t bytes = fs::file_size(thesis);
  std::string document_xml = Package::open(thesis).read_required("word/document.xml");
};

// Built on the first call and then shared. The benchmarks call it before their timed loop, so
// generating the thesis is not measured.
Fixture& fixture() {
  static Fixture f;
  return f;
}

bool is_xml(const std::string& n) {
  return n.size() > 4 && (n.ends_with(".xml") || n.ends_with(".rels"));
}

void BM_LoadSerialiseWrite(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    LoadedDocx doc = load(f.thesis);
    Replacements r;
    for (const auto& e : doc.pkg.entries()) {
      if (!is_xml(e.name)) continue;
      // The main part is serialised from the tree that load returned; each other XML part is
      // parsed here first, so its parse is timed too.
      if (e.name == "word/document.xml") r.put(e.name, to_doc_xml(doc.root()));
      else r.put(e.name, to_doc_xml(read_part(doc.pkg, e.name)->root()));
    }
    // Only XML parts are in r, not the pictures. The output has its own name, so each iteration
    // starts from the same source.
    write_docx_files(f.thesis, f.dir / "out.docx", r);
  }
  // Counts the size of the packed file, as the raw benchmark does, so the two rates compare
  // directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

void BM_RawInflateParseDeflate(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    unzFile uf = unzOpen64(f.thesis.c_str());
    zipFile zf = zipOpen64((f.dir / "raw.zip").c_str(), APPEND_STATUS_CREATE);
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
      char name[512];
      unz_file_info64 fi{};
      unzGetCurrentFileInfo64(uf, &fi, name, sizeof name, nullptr, 0, nullptr, 0);
      // Sized from the entry's unpacked length, so one read call takes the whole entry.
      std::string data(fi.uncompressed_size, '\0');
      unzOpenCurrentFile(uf);
      unzReadCurrentFile(uf, data.data(), static_cast<unsigned>(data.size()));
      unzCloseCurrentFile(uf);
      if (is_xml(name)) {
        // No handlers are set, so the time is expat's own work, namespace handling included.
        XML_Parser p = XML_ParserCreateNS("UTF-8", '}');
        XML_Parse(p, data.data(), static_cast<int>(data.size()), XML_TRUE);
        XML_ParserFree(p);
      }
      zip_fileinfo zi{};
      zipOpenNewFileInZip64(zf, name, &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
      zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size()));
      zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
    unzClose(uf);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

void BM_ParseAndDropDocumentPart(benchmark::State& state) {
  const std::string& xml = fixture().document_xml;
  for (auto _ : state) {
    XmlDoc doc = XmlDoc::parse(xml);
    // The tree is destroyed at the end of each iteration, so freeing it is part of the time.
    benchmark::DoNotOptimize(doc.root().child_count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

void BM_ExpatAloneOnDocumentPart(benchmark::State& state) {
  const std::string& xml = fixture().document_xml;
  for (auto _ : state) {
    XML_Parser p = XML_ParserCreateNS("UTF-8", '}');
    XML_Parse(p, xml.data(), static_cast<int>(xml.size()), XML_TRUE);
    XML_ParserFree(p);
  }
  // The rate is over unpacked XML bytes, not the packed size used for the package benchmarks.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

}  // namespace

BENCHMARK(BM_ParseAndDropDocumentPart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatAloneOnDocumentPart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSerialiseWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawInflateParseDeflate)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
