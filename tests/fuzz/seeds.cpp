// fuzz_seeds CORPUS OUT: the seed inputs of the fuzz harnesses, built from the test
// corpus. OUT/package gets each corpus package with its media cut short and every long
// part trimmed to its first paragraphs or styles, so that mutants stay small and fast; packages
// that do not load (the hostile ones) are kept as they are when small. OUT/xml_part gets
// every XML part of those seeds, and parts of the shapes that once made reading
// quadratic: one very long token, and a prefix declared anew on every paragraph.
// OUT/profile gets the format profile the builder makes of each corpus document.
#include <filesystem>
#include <iostream>
#include <string>

#include "core/common/fileio.h"
#include "core/doc/package/package.h"
#include "core/doc/xml/names.h"
#include "core/doc/xml/xml.h"
#include "core/format_profile/format_profile.h"
#include "harness.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MEDIA_KEEP_BYTES = 256;
constexpr std::size_t LARGE_PART_BYTES = 24 * 1024;
constexpr std::size_t KEEP_CHILDREN = 40;
constexpr std::uintmax_t MAX_RAW_SEED_BYTES = 512 * 1024;

// A long part with only its first few paragraphs (the body's; the main part keeps its
// section properties) or first few top-level elements (styles, numbering, ...).
std::string trimmed_part(const std::string& xml) {
  docx::XmlDoc doc = docx::XmlDoc::parse(xml);
  docx::Element body = doc.root().child(docx::W_BODY);
  docx::Element parent = body ? body : doc.root();
  const std::size_t keep = body ? KEEP_CHILDREN + 1 : KEEP_CHILDREN;
  while (parent.child_count() > keep) parent.child_at(KEEP_CHILDREN).remove();
  return docx::to_doc_xml(doc.root());
}

void write_seed_parts(const fs::path& package, const fs::path& out_dir, const std::string& stem) {
  const docx::Package pkg = docx::Package::open(package);
  for (const auto& e : pkg.entries()) {
    if (!fuzz::is_xml_part(e.name)) continue;
    std::string name = stem + "__" + e.name;
    for (char& c : name)
      if (c == '/' || c == '[' || c == ']') c = '_';
    fileio::write_file_atomic(out_dir / name, pkg.read(e.name).value_or(""));
  }
}

void make_seed(const fs::path& src, const fs::path& out) {
  const docx::Package pkg = docx::Package::open(src);
  docx::Replacements cut;
  for (const auto& e : pkg.entries()) {
    if (fuzz::is_xml_part(e.name)) {
      if (e.uncompressed_size > LARGE_PART_BYTES) cut.put(e.name, trimmed_part(*pkg.read(e.name)));
    } else if (e.uncompressed_size > MEDIA_KEEP_BYTES) {
      cut.put(e.name, pkg.read(e.name)->substr(0, MEDIA_KEEP_BYTES));
    }
  }
  docx::write_docx_files(src, out, cut);
}

// Parts whose reading work grows with the square of their size when a token that a
// piece cuts short is read again, or a declaration is compared with every earlier one.
void write_shape_seeds(const fs::path& out_dir) {
  const std::string head = "<w:document xmlns:w=\"" + docx::W + "\"><w:body>";
  const std::string tail = "</w:body></w:document>";
  fileio::write_file_atomic(out_dir / "shape__long-attribute.xml",
                            head + "<w:p><w:pPr><w:pStyle w:val=\"" + std::string(200 * 1024, 'H') +
                                "\"/></w:pPr></w:p>" + tail);
  fileio::write_file_atomic(out_dir / "shape__long-comment.xml",
                            head + "<!--" + std::string(200 * 1024, 'c') + "-->" + tail);
  std::string many;
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(i);
    many += "<w:p xmlns:n" + n + "=\"urn:x" + n + "\"><w:r><w:t>p</w:t></w:r></w:p>";
  }
  fileio::write_file_atomic(out_dir / "shape__many-ns-decls.xml", head + many + tail);
}

// The profile the builder makes of a document: every member a real profile has, filled
// the way the builder fills it. A document it cannot read gives none.
void write_profile_seed(const fs::path& src, const fs::path& out) {
  try {
    fileio::write_file_atomic(out, format_profile::profile_text(format_profile::extract(src)));
  } catch (const std::exception&) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fuzz_seeds CORPUS OUT\n";
    return 1;
  }
  const fs::path corpus = argv[1], out = argv[2];
  fs::create_directories(out / "package");
  fs::create_directories(out / "xml_part");
  fs::create_directories(out / "profile");
  write_shape_seeds(out / "xml_part");
  int made = 0;
  for (const auto& e : fs::recursive_directory_iterator(corpus)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".docx" && ext != ".dotx" && ext != ".docm")) continue;
    const std::string stem = e.path().stem().string();
    const fs::path seed = out / "package" / (stem + ".docx");
    try {
      make_seed(e.path(), seed);
      write_seed_parts(seed, out / "xml_part", stem);
      write_profile_seed(e.path(), out / "profile" / (stem + ".json"));
    } catch (const std::exception& err) {
      // A package that does not read is a good seed as it is, when small.
      if (e.file_size() <= MAX_RAW_SEED_BYTES) fs::copy_file(e.path(), seed, fs::copy_options::overwrite_existing);
      std::cerr << "kept as is: " << e.path().filename().string() << " (" << err.what() << ")\n";
    }
    ++made;
  }
  std::cout << made << " package seeds in " << (out / "package").string() << "\n";
  return 0;
}
