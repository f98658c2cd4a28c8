#include "core/doc/package/package.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/common/fileio.h"
#include "core/doc/xml/names.h"
#include "docx_fixture.h"

using namespace docx;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

const Clock PINNED = fixed_clock({2025, 6, 7, 8, 9, 10});

std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// zipinfo -v without the lines that name the file itself.
std::string zipinfo(const fs::path& p) {
  std::string out = run("zipinfo -v '" + p.string() + "' 2>&1");
  std::string kept, line;
  for (char c : out) {
    if (c != '\n') { line += c; continue; }
    if (line.find(p.string()) == std::string::npos && line.find("Archive:") == std::string::npos) kept += line + "\n";
    line.clear();
  }
  return kept;
}

fs::path mixed_package(const TempDir& dir) {
  return testsupport::write_zip(dir / "src.docx",
                                {{"[Content_Types].xml", "<Types/>", false},
                                 {"word/document.xml", testsupport::document_xml("<w:p/>"), false},
                                 {"word/media/image1.png", std::string(5000, '\x7f'), true},
                                 {"word/styles.xml", "<w:styles xmlns:w=\"" + W + "\"/>", false}});
}

std::vector<std::string> names_of(const fs::path& p) {
  std::vector<std::string> out;
  Package pkg = Package::open(p);
  for (const auto& e : pkg.entries()) out.push_back(e.name);
  return out;
}

}  // namespace

TEST(Package, EmptyReplacementsKeepEveryEntryAsItWas) {
  TempDir dir;
  fs::path src = mixed_package(dir);
  write_docx_files(src, dir / "out.docx", {}, PINNED);
  EXPECT_EQ(zipinfo(src), zipinfo(dir / "out.docx"));
  Package a = Package::open(src), b = Package::open(dir / "out.docx");
  for (const auto& e : a.entries()) EXPECT_EQ(a.read(e.name), b.read(e.name)) << e.name;
}

TEST(Package, ReplacedPartsKeepPlaceDateAndMethodNewPartsComeLast) {
  TempDir dir;
  fs::path src = mixed_package(dir);
  Replacements r;
  r.put("word/comments.xml", "<c/>");
  r.put("word/styles.xml", "<new/>");
  r.put("/word/document.xml", "<slash/>");  // not the stored name: added, replaces nothing
  r.put("word/media/image1.png", "stored");
  r.put("word/comments.xml", "<c2/>");  // a second put keeps the first place
  write_docx_files(src, dir / "out.docx", r, PINNED);

  EXPECT_EQ(names_of(dir / "out.docx"),
            (std::vector<std::string>{"[Content_Types].xml", "word/document.xml", "word/media/image1.png",
                                      "word/styles.xml", "word/comments.xml", "/word/document.xml"}));
  Package in = Package::open(src), out = Package::open(dir / "out.docx");
  EXPECT_EQ(out.read("word/styles.xml"), "<new/>");
  EXPECT_EQ(out.read("word/comments.xml"), "<c2/>");
  EXPECT_EQ(out.read("word/document.xml"), in.read("word/document.xml"));
  const auto& ie = in.entries();
  const auto& oe = out.entries();
  EXPECT_EQ(oe[3].dos_date, ie[3].dos_date);
  EXPECT_EQ(oe[2].method, 0);  // a stored entry stays stored
  EXPECT_EQ(oe[3].method, 8);
  const std::uint32_t pinned = (45u << 25) | (6u << 21) | (7u << 16) | (8u << 11) | (9u << 5) | 5u;
  EXPECT_EQ(oe[4].dos_date, pinned);
  EXPECT_EQ(oe[4].method, 8);
  EXPECT_EQ(oe[4].external_attr, 0600u << 16);
}

// A part put as its tree is written a piece at a time, straight from the tree: the package
// is byte for byte the one written from the trees' texts, for a deflated entry (of many
// pieces), a stored one and an added one.
TEST(Package, PartsPutAsTreesAreWrittenAsTheirTexts) {
  TempDir dir;
  const fs::path src = mixed_package(dir);
  std::string body;
  for (int i = 0; i < 4000; ++i)
    body += "<w:p><w:r><w:t>第" + std::to_string(i) + "段，研究内容 &amp; " + std::to_string(i * 7919 % 1000) +
            "</w:t></w:r></w:p>";
  const XmlDoc document = XmlDoc::parse(testsupport::document_xml(body));
  const XmlDoc stored = XmlDoc::parse("<w:p xmlns:w=\"" + W + "\"><w:r/></w:p>");
  XmlDoc comments(W_COMMENTS);
  comments.root().append(W_COMMENT).set(W_ID, "0");

  Replacements as_text, as_tree;
  as_text.put("word/document.xml", to_doc_xml(document.root()));
  as_text.put("word/media/image1.png", to_doc_xml(stored.root()));
  as_text.put("word/comments.xml", to_doc_xml(comments.root()));
  as_tree.put("word/document.xml", "a text put first gives way to the tree");
  as_tree.put_tree("word/document.xml", document.root());
  as_tree.put_tree("word/media/image1.png", stored.root());
  as_tree.put_tree("word/comments.xml", comments.root());
  EXPECT_EQ(as_tree.find("word/comments.xml"), nullptr);  // a tree has no text to find
  EXPECT_TRUE(as_tree.contains("word/comments.xml"));

  write_docx_files(src, dir / "text.docx", as_text, PINNED);
  write_docx_files(src, dir / "tree.docx", as_tree, PINNED);
  EXPECT_GT(as_text.find("word/document.xml")->size(), 4u << 16);  // many pieces
  EXPECT_TRUE(fileio::read_file(dir / "text.docx") == fileio::read_file(dir / "tree.docx"));
  const Package out = Package::open(dir / "tree.docx");
  EXPECT_EQ(out.read("word/document.xml"), *as_text.find("word/document.xml"));
  EXPECT_EQ(out.entries()[2].method, 0);
}

// A package written again over itself from the tree its main part was written from, or
// with nothing replaced, is that package byte for byte: a step that changes nothing in
// the tree may copy the package instead of writing it again.
TEST(Package, WritingAPackageAgainFromItsOwnTreeGivesItsBytes) {
  TempDir dir;
  const fs::path src = testsupport::write_zip(
      dir / "src.docx", {{"[Content_Types].xml", "<Types/>", false},
                         {"word/document.xml", testsupport::document_xml("<w:p/>"), true},
                         {"word/media/图1.png", std::string(5000, '\x7f'), true},
                         {"word/styles.xml", "<w:styles xmlns:w=\"" + W + "\"/>", false}});
  std::string body;
  for (int i = 0; i < 3000; ++i) body += "<w:p><w:r><w:t>第" + std::to_string(i) + "段，研究内容</w:t></w:r></w:p>";
  const XmlDoc document = XmlDoc::parse(testsupport::document_xml(body));
  Replacements first;
  first.put_tree("word/document.xml", document.root());
  first.put("word/comments.xml", "<w:comments xmlns:w=\"" + W + "\"/>");
  write_docx_files(src, dir / "fixed.docx", first, PINNED);
  Replacements again;
  again.put_tree("word/document.xml", document.root());
  write_docx_files(dir / "fixed.docx", dir / "again.docx", again, PINNED);
  write_docx_files(dir / "fixed.docx", dir / "copied.docx", {}, PINNED);
  const std::string fixed = fileio::read_file(dir / "fixed.docx");
  EXPECT_TRUE(fileio::read_file(dir / "again.docx") == fixed);
  EXPECT_TRUE(fileio::read_file(dir / "copied.docx") == fixed);
}

// Read before it is written, a package is the one writing gives: replaced parts (a text,
// a tree) and added ones read as written, every other part from the source, and the
// added parts are listed after the others.
TEST(Package, ReadAsWrittenIsWhatWritingGives) {
  TempDir dir;
  const fs::path src = mixed_package(dir);
  XmlDoc styles = XmlDoc::parse("<w:styles xmlns:w=\"" + W + "\"/>");
  styles.root().append(W_STYLE).set(W_STYLEID, "Heading1");
  Replacements r;
  r.put("word/document.xml", testsupport::document_xml("<w:p><w:r><w:t>新</w:t></w:r></w:p>"));
  r.put_tree("word/styles.xml", styles.root());
  r.put("word/comments.xml", "<w:comments xmlns:w=\"" + W + "\"/>");
  write_docx_files(src, dir / "out.docx", r, PINNED);

  const Package as_written = Package::open_as_written(src, r);
  const Package written = Package::open(dir / "out.docx");
  EXPECT_EQ(names_of(dir / "out.docx").size(), as_written.entries().size());
  for (std::size_t i = 0; i < written.entries().size(); ++i) {
    const std::string& name = written.entries()[i].name;
    SCOPED_TRACE(name);
    EXPECT_EQ(as_written.entries()[i].name, name);
    EXPECT_TRUE(as_written.has(name));
    EXPECT_EQ(as_written.read(name), written.read(name));
    std::string pieces;
    EXPECT_TRUE(as_written.read_each(name, [&](std::string_view piece) { pieces += piece; }));
    EXPECT_EQ(pieces, *written.read(name));
  }
  EXPECT_EQ(read_part(as_written, "word/styles.xml")->root().child(W_STYLE).attr(W_STYLEID), "Heading1");
  EXPECT_FALSE(as_written.has("word/numbering.xml"));
  EXPECT_EQ(as_written.read("word/numbering.xml"), std::nullopt);
}

TEST(Package, DestinationThatIsTheSourceIsRefusedAndSourceSurvives) {
  TempDir dir;
  fs::path src = mixed_package(dir);
  std::string before = fileio::read_file(src);
  fs::create_directory(dir / "sub");
  fs::create_symlink(src, dir / "link.docx");
  for (const fs::path& dst : {src, dir / "sub" / ".." / "src.docx", dir / "link.docx"}) {
    SCOPED_TRACE(dst.string());
    EXPECT_THROW(write_docx_files(src, dst, {}, PINNED), PackageError);
  }
  EXPECT_EQ(fileio::read_file(src), before);
}

TEST(Package, FailureLeavesNoPartialFileAndKeepsAnEarlierOne) {
  TempDir dir;
  // A deflated entry whose stored checksum is wrong: flip one byte of its data.
  fs::path src = mixed_package(dir);
  std::string bytes = fileio::read_file(src);
  auto pos = bytes.find(std::string(64, '\x7f'));
  ASSERT_NE(pos, std::string::npos);
  bytes[pos + 10] = 'X';
  fileio::write_file_atomic(dir / "bad.docx", bytes);
  fileio::write_file_atomic(dir / "out.docx", "earlier result");
  EXPECT_THROW(write_docx_files(dir / "bad.docx", dir / "out.docx", {}, PINNED), PackageError);
  EXPECT_EQ(fileio::read_file(dir / "out.docx"), "earlier result");
  // Replacing the damaged entry never reads it, so that works.
  Replacements r;
  r.put("word/media/image1.png", "fresh");
  EXPECT_NO_THROW(write_docx_files(dir / "bad.docx", dir / "out.docx", r, PINNED));
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().string().find("vyk_tmp"), std::string::npos) << e.path();
}

TEST(Package, LoadReportsEachBadInputClearly) {
  TempDir dir;
  fileio::write_file_atomic(dir / "text.docx", "this is not a zip");
  testsupport::write_zip(dir / "nodoc.docx", {{"word/other.xml", "<a/>"}});
  testsupport::write_zip(dir / "strict.docx",
                         {{"word/document.xml",
                           R"(<w:document xmlns:w="http://purl.oclc.org/ooxml/wordprocessingml/main"/>)"}});
  testsupport::write_zip(dir / "malformed.docx", {{"word/document.xml", "<w:document"}});
  testsupport::write_zip(dir / "utf16.docx", {{"word/document.xml", std::string("\xff\xfe<\0r\0/\0>\0", 10)}});
  const struct { const char* file; const char* want; } CASES[] = {
      {"missing.docx", "no such file"},     {"text.docx", "not a ZIP"},
      {"nodoc.docx", "word/document.xml"},  {"strict.docx", "unsupported document"},
      {"malformed.docx", "malformed XML"},  {"utf16.docx", "UTF-8"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.file);
    try {
      load(dir / c.file);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.want), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(load(dir / "strict.docx"), UnsupportedDocument);
}

// The main part is parsed while it is inflated; a damaged entry is still reported as such
// when its text went wrong first, as it is when the text is sound.
TEST(Package, DamageOutranksWhatTheDamagedTextSays) {
  TempDir dir;
  const std::string filler(200000, 'z');
  const struct { const char* name; std::string doc; } CASES[] = {
      {"sound", testsupport::document_xml("<w:p/>") + "<!--" + filler + "-->"},
      {"malformed", "<w:document></w:x>" + filler},
      {"not UTF-8", "<w:document>\xff" + filler},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const fs::path src = testsupport::write_zip(dir / "src.docx", {{"word/document.xml", c.doc, true}});
    std::string bytes = fileio::read_file(src);
    const auto pos = bytes.find(filler);
    ASSERT_NE(pos, std::string::npos);
    bytes[pos + filler.size() - 10] = 'y';  // the stored data no longer matches its checksum
    fileio::write_file_atomic(dir / "bad.docx", bytes);
    try {
      load(dir / "bad.docx");
      ADD_FAILURE() << "no error";
    } catch (const PackageError& e) {
      EXPECT_NE(std::string(e.what()).find("checksum or size mismatch"), std::string::npos) << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(Package, InflationBeyondTheCapIsAnErrorNotUnboundedMemory) {
  TempDir dir;
  // Highly compressible data just over the per-entry cap.
  testsupport::write_zip(dir / "bomb.docx", {{"word/document.xml", "<r/>"},
                                             {"word/big.bin", std::string(MAX_ENTRY_BYTES + 1, 'a')}});
  Package pkg = Package::open(dir / "bomb.docx");
  EXPECT_NO_THROW(pkg.read("word/document.xml"));
  EXPECT_THROW(pkg.read("word/big.bin"), PackageError);
  // An entry that is only copied (a video, say) is checked as it streams past, never held
  // whole, so the cap for parsed parts does not stop the package from being saved.
  Replacements r;
  r.put("word/document.xml", "<changed/>");
  write_docx_files(dir / "bomb.docx", dir / "out.docx", r, PINNED);
  Package out = Package::open(dir / "out.docx");
  ASSERT_EQ(out.entries().size(), 2u);
  EXPECT_EQ(out.entries()[1].uncompressed_size, MAX_ENTRY_BYTES + 1);
  EXPECT_EQ(out.entries()[1].crc, pkg.entries()[1].crc);
  EXPECT_EQ(out.read("word/document.xml"), "<changed/>");
}

namespace {

// Sets the internal attributes of entry `name` in the central directory.
void forge_internal_attr(const fs::path& zip, const std::string& name, std::uint16_t value) {
  std::string bytes = fileio::read_file(zip);
  for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 1)) {
    if (bytes.compare(at + 46, name.size(), name) != 0) continue;
    bytes[at + 36] = static_cast<char>(value & 0xff);
    bytes[at + 37] = static_cast<char>(value >> 8);
  }
  fileio::write_file_atomic(zip, bytes);
}

}  // namespace

// Sets the uncompressed size of entry `name` in its local header and its directory record.
static void forge_uncompressed_size(const fs::path& zip, const std::string& name, std::uint32_t value) {
  std::string bytes = fileio::read_file(zip);
  const struct { const char* signature; std::size_t name_at, size_at; } RECORDS[] = {{"PK\x03\x04", 30, 22},
                                                                                      {"PK\x01\x02", 46, 24}};
  for (const auto& r : RECORDS)
    for (std::size_t at = bytes.find(r.signature); at != std::string::npos; at = bytes.find(r.signature, at + 1))
      if (bytes.compare(at + r.name_at, name.size(), name) == 0)
        for (int i = 0; i < 4; ++i) bytes[at + r.size_at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
  fileio::write_file_atomic(zip, bytes);
}

TEST(Package, EveryEntryKeepsTheInternalAttributesOfItsSource) {
  TempDir dir;
  fs::path src = mixed_package(dir);
  forge_internal_attr(src, "[Content_Types].xml", 1);  // marked as text
  forge_internal_attr(src, "word/styles.xml", 0);      // marked as binary
  forge_internal_attr(src, "word/media/image1.png", 0);
  forge_internal_attr(src, "word/document.xml", 1);
  Replacements r;
  r.put("[Content_Types].xml", "<Types>a text</Types>");
  r.put("word/styles.xml", "<w:styles>a text</w:styles>");
  r.put("word/media/image1.png", "stored text");
  r.put("word/comments.xml", "<w:comments>a text</w:comments>");
  write_docx_files(src, dir / "out.docx", r, PINNED);
  Package in = Package::open(src), out = Package::open(dir / "out.docx");
  ASSERT_EQ(out.entries().size(), 5u);
  for (std::size_t i = 0; i < in.entries().size(); ++i) {
    SCOPED_TRACE(in.entries()[i].name);
    EXPECT_EQ(out.entries()[i].internal_attr, in.entries()[i].internal_attr);
  }
  EXPECT_EQ(out.entries()[4].internal_attr, 0);  // a new entry
  EXPECT_EQ(out.read("word/styles.xml"), "<w:styles>a text</w:styles>");
  EXPECT_EQ(out.read("word/media/image1.png"), "stored text");
  EXPECT_EQ(out.entries()[2].method, 0);
}

TEST(Package, DamageInACopiedEntryIsFoundWhileItStreams) {
  TempDir dir;
  std::string data(200000, '\0');  // several reads of the copy loop, hardly compressible
  std::uint32_t x = 7;
  for (char& c : data) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  const struct { const char* name; bool stored; bool forge_size; } CASES[] = {
      {"stored data changed", true, false},
      {"deflated data changed", false, false},
      {"stored data longer than the directory says", true, true},
      {"deflated data longer than the directory says", false, true},
  };
  const std::string entry = "word/media/v.bin";
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    fs::path src = testsupport::write_zip(dir / "src.docx", {{"word/document.xml", testsupport::document_xml("<w:p/>")},
                                                            {entry, data, c.stored}});
    std::string bytes = fileio::read_file(src);
    std::size_t at;
    for (at = bytes.find("PK\x03\x04"); at != std::string::npos; at = bytes.find("PK\x03\x04", at + 1))
      if (bytes.compare(at + 30, entry.size(), entry) == 0) break;
    ASSERT_NE(at, std::string::npos);
    const std::size_t extra = static_cast<unsigned char>(bytes[at + 28]) | static_cast<unsigned char>(bytes[at + 29]) << 8;
    const std::size_t middle = at + 30 + entry.size() + extra + 100000;
    if (!c.forge_size) bytes[middle] = static_cast<char>(bytes[middle] ^ 0x55);
    fileio::write_file_atomic(dir / "bad.docx", bytes);
    if (c.forge_size) forge_uncompressed_size(dir / "bad.docx", entry, 150000);
    std::string message;
    try {
      write_docx_files(dir / "bad.docx", dir / "out.docx", {}, PINNED);
    } catch (const PackageError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(entry), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dir / "out.docx"));
  }
}

TEST(Package, ReadTellsAMissingEntryFromADamagedOne) {
  TempDir dir;
  fs::path src = mixed_package(dir);
  Package pkg = Package::open(src);
  EXPECT_FALSE(pkg.read("word/comments.xml").has_value());
  EXPECT_FALSE(read_part(pkg, "word/comments.xml").has_value());
  EXPECT_THROW(pkg.read_required("word/comments.xml"), PackageError);
  EXPECT_TRUE(pkg.has("word/styles.xml"));
}

TEST(Package, ManyEntriesAndRepeatedNamesAreCopiedOneByOne) {
  TempDir dir;
  std::vector<testsupport::RawEntry> entries = {{"word/document.xml", testsupport::document_xml("<w:p/>")},
                                                {"dup.txt", "first"}, {"dup.txt", "second"}};
  for (int i = 0; i < 3000; ++i) entries.push_back({"media/e" + std::to_string(i) + ".bin", "x"});
  fs::path src = testsupport::write_zip(dir / "many.docx", entries);
  write_docx_files(src, dir / "out.docx", {}, PINNED);
  Package out = Package::open(dir / "out.docx");
  ASSERT_EQ(out.entries().size(), entries.size());
  EXPECT_EQ(out.read("dup.txt"), "first");  // reading by name takes the first
  EXPECT_EQ(zipinfo(src), zipinfo(dir / "out.docx"));
}

namespace {

// Writes `value` as the compressed size of entry `name` in both its local header and its
// central-directory record, as a forged package would.
void forge_compressed_size(const fs::path& zip, const std::string& name, std::uint32_t value) {
  std::string bytes = fileio::read_file(zip);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
  };
  const struct {
    const char* signature;
    std::size_t name_at, size_at;
  } RECORDS[] = {{"PK\x03\x04", 30, 18}, {"PK\x01\x02", 46, 20}};
  for (const auto& r : RECORDS) {
    for (std::size_t at = bytes.find(r.signature); at != std::string::npos; at = bytes.find(r.signature, at + 1))
      if (bytes.compare(at + r.name_at, name.size(), name) == 0) put32(at + r.size_at, value);
  }
  fileio::write_file_atomic(zip, bytes);
}

}  // namespace

TEST(Package, ForgedCompressedSizeIsADamagedPackageNotAnAllocation) {
  TempDir dir;
  // A 4 GiB compressed size on a part followed by enough of the archive for its data to
  // inflate whole: the reader must neither size a buffer by the header nor copy bytes
  // that the archive does not hold.
  const struct {
    const char* part;
  } CASES[] = {{"word/styles.xml"}, {"word/document.xml"}};
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.part);
    fs::path src = testsupport::write_zip(dir / "forged.docx",
                                          {{"word/document.xml", testsupport::document_xml("<w:p/>")},
                                           {"word/styles.xml", "<w:styles xmlns:w=\"" + W + "\"/>"},
                                           {"word/media/image1.png", std::string(64 * 1024, '\x7f'), true}});
    forge_compressed_size(src, c.part, 0xFFFFFFF0u);
    const fs::path dst = dir / "out.docx";
    std::string message;
    try {
      write_docx_files(src, dst, {}, PINNED);
    } catch (const PackageError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find("damaged"), std::string::npos) << message;
    EXPECT_NE(message.find(c.part), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dst));
    EXPECT_THROW(Package::open(src).read(c.part), PackageError);
  }
}
