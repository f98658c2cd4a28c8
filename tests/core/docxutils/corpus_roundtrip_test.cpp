// Every corpus document, with every XML part parsed and written again, must still
// open in an independent word processor; hostile packages must fail with a clear error.
#include <gtest/gtest.h>

#include <cstring>

#include "core/docxutils/package.h"
#include "core/docxutils/xml.h"
#include "docx_fixture.h"

using namespace docx;
namespace fs = std::filesystem;

namespace {

bool is_xml_part(const std::string& name) {
  auto ends = [&](const char* s) { return name.size() >= strlen(s) && name.compare(name.size() - strlen(s), strlen(s), s) == 0; };
  return ends(".xml") || ends(".rels");
}

// Re-serialises every XML part; returns the replacements, throws on unreadable input.
Replacements reserialise(const Package& pkg) {
  Replacements r;
  for (const auto& e : pkg.entries()) {
    if (!is_xml_part(e.name)) continue;
    auto doc = read_part(pkg, e.name);
    r.put(e.name, to_doc_xml(doc->root()));
  }
  return r;
}

}  // namespace

TEST(CorpusRoundTrip, RewrittenPackagesReadBackAndOpenInLibreOffice) {
  auto files = testsupport::corpus_files(".docx");
  auto dotx = testsupport::corpus_files(".dotx");
  files.insert(files.end(), dotx.begin(), dotx.end());
  if (files.empty()) GTEST_SKIP() << "no ../shared/corpus beside the repository";
  // The bundled examples must open cleanly too.
  const std::vector<fs::path> examples = {testsupport::source_dir() / "examples" / "thesis.docx",
                                          testsupport::source_dir() / "examples" / "template.docx"};
  files.insert(files.end(), examples.begin(), examples.end());
  testsupport::TempDir out;
  std::vector<fs::path> originals, written;
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    fs::path dst = out / (f.stem().string() + ".docx");
    try {
      Package pkg = Package::open(f);
      Replacements r = reserialise(pkg);
      write_docx_files(f, dst, r);
    } catch (const PackageError& e) {
      EXPECT_FALSE(std::string(e.what()).empty());
      continue;
    } catch (const XmlError& e) {
      EXPECT_FALSE(std::string(e.what()).empty());
      continue;
    }
    // Re-reading gives the same trees: serialising again is a fixed point.
    Package again = Package::open(dst);
    Replacements r2 = reserialise(again);
    for (const auto& part : r2.items()) EXPECT_EQ(*again.read(part.name), part.text) << part.name;
    originals.push_back(f);
    written.push_back(dst);
  }
  EXPECT_GE(written.size(), files.size() / 2);

  fs::path pdf_in = out / "pdf_in", pdf_out = out / "pdf_out";
  fs::create_directories(pdf_in);
  fs::create_directories(pdf_out);
  if (!testsupport::libreoffice_convert(originals, "pdf", pdf_in)) GTEST_SKIP() << "LibreOffice is not installed";
  testsupport::libreoffice_convert(written, "pdf", pdf_out);
  for (const auto& e : examples)
    EXPECT_TRUE(fs::exists(pdf_in / (e.stem().string() + ".pdf"))) << e << " does not open in LibreOffice";
  for (size_t i = 0; i < originals.size(); ++i) {
    const std::string pdf = originals[i].stem().string() + ".pdf";
    if (!fs::exists(pdf_in / pdf)) continue;  // LibreOffice cannot read the original either
    EXPECT_TRUE(fs::exists(pdf_out / pdf)) << "our copy of " << originals[i].filename() << " does not convert";
  }
}
