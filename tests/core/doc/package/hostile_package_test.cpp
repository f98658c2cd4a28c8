// Hostile and unusual packages: a directory whose end record miscounts it, ZIP64 extra
// fields, entry names that a copy could not keep apart, tokens and declarations that made
// the reading quadratic, a comments relationship to the wrong part and comment ids at the
// top of the range. Each shape is built in code where that shows the fault best; the
// crafted files of ../shared/corpus-next/hostile are read as well where they are present.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/fileio.h"
#include "core/doc/package/package.h"
#include "core/doc/records/comments.h"
#include "core/doc/xml/names.h"
#include "core/doc/xml/xml_detail.h"
#include "corpus.h"
#include "docx_fixture.h"

using namespace docx;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// A fixed time, so that no written package depends on when the test runs.
const Clock PINNED = fixed_clock({2025, 6, 7, 8, 9, 10});

// Declares the path in the caller's scope and leaves the calling function when the file is absent.
// It expands to two statements, so it belongs directly in a test body and not under an unbraced
// if.
#define HOSTILE_OR_SKIP(var, name)                                      \
  const fs::path var = testsupport::corpus_path(name);                  \
  if (var.empty()) GTEST_SKIP() << "corpus-next/hostile/" << name << " is absent"

// ZIP stores its numbers with the low byte first. The caller must make sure that both bytes lie
// inside the string.
void put16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xff);
  b[at + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
// Reads from the highest byte down. The cast to unsigned char matters: a byte of 0xFF in a signed
// char is -1 and would set all the bits above it.
std::uint32_t get32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}
std::uint16_t get16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Keeps the order of the entries, so comparing two such lists checks order and number as well as
// names.
std::vector<std::string> names_of(const Package& p) {
  std::vector<std::string> out;
  for (const auto& e : p.entries()) out.push_back(e.name);
  return out;
}

// Every entry of `in` is in `out` once, with the same data.
void expect_every_entry_once(const fs::path& in, const fs::path& out) {
  Package a = Package::open(in), b = Package::open(out);
  EXPECT_EQ(names_of(b), names_of(a));
  // Equal name lists alone would not show a name that occurs twice in both packages; the set does.
  std::set<std::string> seen;
  for (const auto& e : b.entries()) EXPECT_TRUE(seen.insert(e.name).second) << "twice: " << e.name;
  for (const auto& e : a.entries()) EXPECT_EQ(b.read(e.name), a.read(e.name)) << e.name;
}

// The tests below rely on the three names, their order and the 300 bytes of the picture. They also
// count on there being no archive comment, since the end record is looked for in the last 22
// bytes.
fs::path small_package(const TempDir& dir, const std::string& name = "src.docx") {
  return testsupport::write_zip(dir / name, {{"[Content_Types].xml", "<Types/>"},
                                             {"word/document.xml", testsupport::document_xml("<w:p/>")},
                                             {"word/media/p.png", std::string(300, '\x11'), true}});
}

// The offset of the end record of a package written without an archive comment.
std::size_t end_record_at(const std::string& bytes) { return bytes.size() - 22; }

}  // namespace

// ---- The central directory: walked to its end, the count only cross-checks it.

TEST(HostilePackage, EndRecordCountingFewerEntriesLosesNoneOfThem) {
  TempDir dir;
  std::string bytes = fileio::read_file(small_package(dir));
  const std::size_t end = end_record_at(bytes);
  // Offsets 8 and 10 hold the entry counts for this disk and for the whole archive. Both now say 2
  // while the directory lists 3, so a reader that stopped at the count would lose the picture,
  // which comes last.
  put16(bytes, end + 8, 2);  // a count wrapped at 65535, or a damaged tail
  put16(bytes, end + 10, 2);
  fileio::write_file_atomic(dir / "short.docx", bytes);
  Package p = Package::open(dir / "short.docx");
  EXPECT_EQ(names_of(p), (std::vector<std::string>{"[Content_Types].xml", "word/document.xml", "word/media/p.png"}));
  write_docx_files(dir / "short.docx", dir / "out.docx", {}, PINNED);
  expect_every_entry_once(dir / "short.docx", dir / "out.docx");
}

// Covers the opposite direction to the test above: a count that is too high, or a directory size
// that does not fit, cannot be made up for by walking the directory. The end record keeps the size
// at offset 12 and the total count at offset 10.
TEST(HostilePackage, DirectoriesThatDisagreeWithTheirEndRecordAreRefusedClearly) {
  TempDir dir;
  const std::string sound = fileio::read_file(small_package(dir));
  const std::size_t end = end_record_at(sound);
  // The real size of the directory, from which two cases derive their wrong values. Five bytes
  // fewer end inside the name of the last record.
  const std::uint32_t dir_bytes = get32(sound, end + 12);
  const struct { const char* name; std::size_t at; int width; std::uint32_t value; const char* want; } CASES[] = {
      {"more entries counted than listed", end + 10, 2, 4, "the end record counts 4 entries, the directory holds 3"},
      {"directory size cuts an entry short", end + 12, 4, dir_bytes - 5, "damaged central directory"},
      {"directory larger than the space before its record", end + 12, 4, dir_bytes + 4096, "not a ZIP package"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Each case starts again from the sound bytes, so the damage of one does not carry over to the
    // next.
    std::string bytes = sound;
    if (c.width == 2) {
      // The count for this disk stands two bytes before the total. Both get the same value, so the
      // only disagreement left is with the directory itself.
      put16(bytes, c.at - 2, static_cast<std::uint16_t>(c.value));
      put16(bytes, c.at, static_cast<std::uint16_t>(c.value));
    } else {
      put32(bytes, c.at, c.value);
    }
    fileio::write_file_atomic(dir / "bad.docx", bytes);
    try {
      Package::open(dir / "bad.docx");
      // Reached only when open() returns normally. It records a failure without throwing, so the
      // handler below does not run.
      ADD_FAILURE() << "no error";
    } catch (const PackageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.want), std::string::npos) << e.what();
    }
    // Copying must refuse the package as well, and before any output file appears. Since no case
    // may create out.docx, the check below holds for the whole loop.
    EXPECT_THROW(write_docx_files(dir / "bad.docx", dir / "out.docx", {}, PINNED), PackageError);
    EXPECT_FALSE(fs::exists(dir / "out.docx"));
  }
}

namespace {

// Rewrites every central-directory record of a package written without extra fields as
// "always ZIP64" writers write it: 0xFFFFFFFF in the sizes and the local offset, the real
// values in a 0x0001 extra field.
std::string with_zip64_central(const std::string& bytes) {
  // The end record gives the directory's offset at 16 and its size at 12.
  const std::size_t end = end_record_at(bytes);
  const std::size_t dir_at = get32(bytes, end + 16);
  const std::size_t dir_bytes = get32(bytes, end + 12);
  std::string out = bytes.substr(0, dir_at), records;
  for (std::size_t at = dir_at; at < dir_at + dir_bytes;) {
    // A directory record is 46 fixed bytes followed by the name, whose length stands at offset 28.
    // Stepping by 46 + name_len is right only because the input has no extra fields and no entry
    // comments.
    const std::size_t name_len = get16(bytes, at + 28);
    std::string rec = bytes.substr(at, 46 + name_len);
    // Four bytes for the field's id and length, then three values of eight bytes each: 28 in all,
    // of which the length word counts 24.
    std::string extra(4 + 24, '\0');
    put16(extra, 0, 0x0001);
    put16(extra, 2, 24);
    // The ZIP64 field puts the uncompressed size first, while the record itself has the compressed
    // size first, at 20, and the uncompressed one at 24. The values must be taken here, before the
    // fixed fields are overwritten below.
    const std::uint32_t fields[] = {get32(rec, 24), get32(rec, 20), get32(rec, 42)};  // sizes, then offset
    for (int i = 0; i < 3; ++i) {
      // Each value is eight bytes wide with the low half first, so the real number goes into the
      // first four bytes and zero into the rest.
      put32(extra, 4 + 8 * i, fields[i]);
      put32(extra, 8 + 8 * i, 0);
    }
    put32(rec, 20, 0xFFFFFFFFu);
    put32(rec, 24, 0xFFFFFFFFu);
    put32(rec, 42, 0xFFFFFFFFu);
    // Offset 30 is the record's extra length. Without it the 28 added bytes would be taken for the
    // start of the next record.
    put16(rec, 30, static_cast<std::uint16_t>(extra.size()));
    records += rec + extra;
    at += 46 + name_len;
  }
  std::string tail = bytes.substr(end);
  // Only the directory's size changes. It still begins at the same offset, because the local
  // entries before it are copied untouched. With three entries it grows by 3 * 28 = 84 bytes.
  put32(tail, 12, static_cast<std::uint32_t>(records.size()));
  return out + records + tail;
}

}  // namespace

TEST(HostilePackage, Zip64ExtraFieldsInTheDirectoryGiveSizesAndOffsets) {
  TempDir dir;
  const fs::path plain = small_package(dir);
  fileio::write_file_atomic(dir / "z64.docx", with_zip64_central(fileio::read_file(plain)));
  Package p = Package::open(dir / "z64.docx");
  // Must be an ASSERT, because the next line indexes entry 2.
  ASSERT_EQ(p.entries().size(), 3u);
  // The fixed field now holds 0xFFFFFFFF, so 300 can only have come from the extra field.
  EXPECT_EQ(p.entries()[2].uncompressed_size, 300u);
  EXPECT_EQ(p.read("word/media/p.png"), std::string(300, '\x11'));
  EXPECT_NO_THROW(load(dir / "z64.docx"));
  Replacements r;
  // Replacing one part makes the writer mix new data with entries copied from the ZIP64 source;
  // the picture must come through with its full 300 bytes.
  r.put("word/document.xml", testsupport::document_xml("<w:p><w:r><w:t>新</w:t></w:r></w:p>"));
  write_docx_files(dir / "z64.docx", dir / "out.docx", r, PINNED);
  Package out = Package::open(dir / "out.docx");
  EXPECT_EQ(names_of(out), names_of(p));
  EXPECT_EQ(out.read("word/media/p.png"), std::string(300, '\x11'));
  EXPECT_EQ(out.read("word/document.xml"), *r.find("word/document.xml"));

  // A ZIP64 field that lacks the value its fixed field leaves to it is damage.
  std::string cut = fileio::read_file(dir / "z64.docx");
  // The signature of a directory record; the first hit is taken as the record of the first entry.
  const std::size_t rec = cut.find("PK\x01\x02");
  // Past the 46 fixed bytes and the name comes the field's id, and two bytes later its length. A
  // length of 8 leaves room for the uncompressed size only, although the compressed size and the
  // offset are also marked as being in the field.
  put16(cut, rec + 46 + get16(cut, rec + 28) + 2, 8);  // the 0x0001 field now holds one value
  fileio::write_file_atomic(dir / "cut.docx", cut);
  EXPECT_THROW(Package::open(dir / "cut.docx"), PackageError);
}

// A NUL would end the name early for code that treats it as a C string, so two different entries
// could look like one.
TEST(HostilePackage, AnEntryNameHoldingANulIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  const std::string doc = testsupport::document_xml("<w:p/>");
  testsupport::write_zip(dir / "src.docx", {{"word/document.xml", doc}, {"word/documentXevil", doc}});
  std::string bytes = fileio::read_file(dir / "src.docx");
  // The second name, in its local header and its directory record, gets a NUL.
  for (std::size_t at = bytes.find("word/documentXevil"); at != std::string::npos;
       at = bytes.find("word/documentXevil", at + 1))
    bytes[at + 17] = '\0';
  fileio::write_file_atomic(dir / "nul.docx", bytes);
  // Stands in for the result of an earlier run. The comparison at the end shows that a refused
  // copy leaves an existing target as it was.
  fileio::write_file_atomic(dir / "out.docx", "earlier result");
  // Opening and copying are tried separately, since both have to name the NUL in their error.
  for (auto attempt : {0, 1}) {
    SCOPED_TRACE(attempt == 0 ? "open" : "copy");
    try {
      if (attempt == 0) Package::open(dir / "nul.docx");
      else write_docx_files(dir / "nul.docx", dir / "out.docx", {}, PINNED);
      ADD_FAILURE() << "no error";
    } catch (const PackageError& e) {
      EXPECT_NE(std::string(e.what()).find("NUL"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(fileio::read_file(dir / "out.docx"), "earlier result");
}

// ---- The crafted files: each gives a result or a clear error, and a copy keeps every entry once.

TEST(HostilePackage, CraftedPackagesCopyWholeOrAreRefused) {
  // A null refused_with means that the package must copy whole and list the given number of
  // entries. Otherwise the text must occur in the error, and the entry count is not looked at.
  const struct { const char* file; const char* refused_with; std::size_t entries; } CASES[] = {
      {"F-eocd-count-short.docx", nullptr, 5},
      {"F-zip64-central.docx", nullptr, 3},
      {"F-nul-in-name.docx", "NUL", 0},
      {"F-huge-attribute.docx", nullptr, 3},
      {"F-comment-id-max.docx", nullptr, 5},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.file);
    const fs::path src = testsupport::corpus_path(c.file);
    // Skipping returns from the test, so the first absent file also ends the cases after it.
    if (src.empty()) GTEST_SKIP() << "corpus-next/hostile is absent";
    // A new directory for each case, so the check that out.docx is absent cannot meet the output
    // of an earlier one.
    TempDir dir;
    if (c.refused_with) {
      try {
        write_docx_files(src, dir / "out.docx", {}, PINNED);
        ADD_FAILURE() << "no error";
      } catch (const PackageError& e) {
        EXPECT_NE(std::string(e.what()).find(c.refused_with), std::string::npos) << e.what();
      }
      EXPECT_FALSE(fs::exists(dir / "out.docx"));
      continue;
    }
    EXPECT_EQ(Package::open(src).entries().size(), c.entries);
    write_docx_files(src, dir / "out.docx", {}, PINNED);
    expect_every_entry_once(src, dir / "out.docx");
  }
}

TEST(HostilePackage, CraftedEndRecordCountKeepsThePicture) {
  HOSTILE_OR_SKIP(src, "F-eocd-count-short.docx");
  TempDir dir;
  LoadedDocx d = load(src);
  EXPECT_TRUE(d.pkg.has("word/media/p.png"));
  // Only the main document's text is handed over. The other parts, the picture among them, have to
  // be carried over from the source package.
  write_docx(src, dir / "out.docx", to_doc_xml(d.root()), PINNED);
  EXPECT_EQ(Package::open(dir / "out.docx").read("word/media/p.png"), d.pkg.read("word/media/p.png"));
}

// ---- Linear-time parsing, counted in bytes read and keys compared.

TEST(HostilePackage, ALongTokenIsNotReadAgainPieceAfterPiece) {
  // One attribute value far longer than the pieces the inflater hands over.
  const std::string head = "<w:document xmlns:w=\"" + W + "\"><w:body><w:p w:rsidR=\"";
  // 6 MiB of one letter, with no quote or angle bracket at which the parser could end the token
  // early.
  const std::string value(6 << 20, 'H');
  const std::string xml = head + value + "\"/></w:body></w:document>";
  // The smallest pieces cut the value about 6144 times and the largest about six times; the same
  // limit on work must hold for both.
  for (std::size_t piece : {std::size_t{1} << 10, std::size_t{64} << 10, std::size_t{1} << 20}) {
    SCOPED_TRACE(piece);
    XmlStreamParser parser;
    // substr shortens the last piece by itself, so the size of the text need not be a multiple of
    // the piece.
    for (std::size_t at = 0; at < xml.size(); at += piece) parser.feed(std::string_view(xml).substr(at, piece));
    XmlDoc doc = parser.finish();
    // Guards against a cheap scan that loses data: the value must come out whole after being
    // joined from its pieces.
    EXPECT_EQ(doc.root().child(W_BODY).child(W_P).attr(WR + "rsidR").size(), value.size());
    // Read again piece after piece, this token alone would be read thousands of times over.
    EXPECT_LE(parser.scanned_bytes(), 3 * xml.size());
  }
}

TEST(HostilePackage, CraftedHugeAttributeIsReadInLinearWork) {
  HOSTILE_OR_SKIP(src, "F-huge-attribute.docx");
  Package p = Package::open(src);
  XmlStreamParser parser;
  // Counts what the parser really receives, so the limit below scales with the unpacked part and
  // not with the size of the file on disk.
  std::uint64_t fed = 0;
  ASSERT_TRUE(p.read_each("word/document.xml", [&](std::string_view piece) {
    fed += piece.size();
    parser.feed(piece);
  }));
  XmlDoc doc = parser.finish();
  // Makes sure that the file still has the size the test is about; with a small part the limit on
  // scanned bytes would show little.
  EXPECT_GT(fed, std::uint64_t{40} << 20);
  EXPECT_LE(parser.scanned_bytes(), 3 * fed);
  EXPECT_EQ(doc.root().name(), W_DOCUMENT);
}

TEST(HostilePackage, ManyNamespaceDeclarationsAreKeptOnceAndFoundByHash) {
  // With 50,000 declarations, comparing each with every earlier one would take about 1.25 billion
  // comparisons. The limit below allows some 200,000.
  const int N = 50000;
  std::string body;
  for (int i = 0; i < N; ++i) {
    const std::string n = std::to_string(i);
    body += "<w:p xmlns:n" + n + "=\"urn:x" + n + "\"><w:r><w:t>段</w:t></w:r></w:p>";
  }
  body += "<w:p xmlns:n7=\"urn:x7\"/>";  // the same declaration again is kept once
  XmlDoc doc = XmlDoc::parse(testsupport::document_xml(body));
  const NsDecls& decls = doc.root().store()->decls;
  // The declarations that the fixture's own wrapper brings are measured, so the expected total
  // does not depend on how many there are.
  const std::size_t word_decls = XmlDoc::parse(testsupport::document_xml("")).ns_decls().size();
  // Exactly N are added although N + 1 paragraphs declare a prefix, because the last one repeats
  // n7 with the same URI.
  EXPECT_EQ(decls.list().size(), word_decls + N);
  // Each declaration compared with every earlier one would take N * N / 2 comparisons.
  EXPECT_LE(decls.compared(), 4u * decls.list().size());
  // Writing must keep the declarations too: the last prefix is in the output, and reading that
  // output again gives the same number.
  const std::string out = to_doc_xml(doc.root());
  EXPECT_NE(out.find(" xmlns:n49999=\"urn:x49999\""), std::string::npos);
  EXPECT_EQ(XmlDoc::parse(out).ns_decls().size(), decls.list().size());
}

TEST(HostilePackage, CraftedManyDeclarationsReadAndWriteBack) {
  HOSTILE_OR_SKIP(src, "F-many-ns-decls.docx");
  LoadedDocx d = load(src);
  const NsDecls& decls = d.root().store()->decls;
  // One more than the 120,000 paragraphs counted below.
  EXPECT_EQ(decls.list().size(), 120001u);
  EXPECT_LE(decls.compared(), 4u * decls.list().size());
  EXPECT_EQ(d.root().child(W_BODY).children(W_P).size(), 120000u);
  EXPECT_NE(to_doc_xml(d.root()).find("xmlns:n119999=\"urn:x119999\""), std::string::npos);
}

// ---- Comments: the part a relationship leads to, and the ids of new comments.

TEST(HostilePackage, CommentsRelationshipToTheStylesPartMakesANewCommentsPart) {
  HOSTILE_OR_SKIP(src, "F-comments-rel-to-styles.docx");
  TempDir dir;
  LoadedDocx d = load(src);
  // Kept from before the run, so that the styles part can be compared with its copy in the written
  // package.
  const std::optional<std::string> styles = d.pkg.read("word/styles.xml");
  // The wrong target is passed over, and the name returned is that of the part still to be made.
  // ensure_comments_part() must settle on the same one.
  EXPECT_EQ(comments_part_name(d.pkg), "word/comments.xml");
  Replacements rep;
  CommentsPart part = ensure_comments_part(d.pkg, rep);
  EXPECT_EQ(part.part_name, "word/comments.xml");
  // Takes the pending replacements as well as the package, so ids already given out in this run
  // count as used.
  CommentIds ids = new_comment_ids(d.pkg, &rep, d.root());
  // A marker changes both the paragraph and the comments part. That is why both are stored
  // afterwards; leaving out either would separate the markers from their comments.
  for (Element p : d.root().child(W_BODY).children(W_P)) add_comment_marker(p, ids.next(), "批注", part);
  store_comments_part(part, rep);
  rep.put(MAIN_DOCUMENT_PART, to_doc_xml(d.root()));
  write_docx_files(src, dir / "out.docx", rep, PINNED);

  LoadedDocx out = load(dir / "out.docx");
  // The styles part must come through byte for byte, with no comments written into it.
  EXPECT_EQ(out.pkg.read("word/styles.xml"), styles);
  EXPECT_EQ(comments_part_name(out.pkg), "word/comments.xml");
  std::optional<XmlDoc> comments = read_part(out.pkg, "word/comments.xml");
  ASSERT_TRUE(comments);
  EXPECT_EQ(comments->root().children(W_COMMENT).size(), 2u);
  // The one comments relationship now leads to the comments part; the styles one stays.
  const std::string rels = *out.pkg.read(DOCUMENT_RELS_PART);
  // The relationship keeps its id, rId2, and only its target is changed. A second comments
  // relationship beside the wrong one would not satisfy the rule.
  EXPECT_NE(rels.find(R"(Id="rId2" Type=")" + COMMENTS_REL + R"(" Target="comments.xml")"), std::string::npos) << rels;
  EXPECT_NE(rels.find(R"(Target="styles.xml")"), std::string::npos) << rels;
  EXPECT_NE(out.pkg.read(CONTENT_TYPES_PART)->find(R"(<Override PartName="/word/comments.xml" ContentType=")" +
                                                   COMMENTS_CT + "\""),
            std::string::npos);
}

TEST(HostilePackage, RelationshipTargetsThatCannotHoldCommentsAreRefused) {
  const std::string XML_DECL = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
  const std::string W_COMMENTS_XML = XML_DECL + "<w:comments xmlns:w=\"" + W + "\"/>";
  // The mode is pasted in behind the target, which lets one case mark its relationship as
  // external.
  auto rels = [&](const std::string& target, const std::string& mode = "") {
    return XML_DECL + R"(<Relationships xmlns=")" + REL_NS + R"("><Relationship Id="rId5" Type=")" + COMMENTS_REL +
           R"(" Target=")" + target + "\"" + mode + "/></Relationships>";
  };
  auto types = [&](const std::string& inner) {
    return XML_DECL + R"(<Types xmlns=")" + CT_NS + R"("><Default Extension="xml" ContentType="application/xml"/>)" +
           R"(<Default Extension="png" ContentType="image/png"/>)" + inner + "</Types>";
  };
  // Each case pairs a relationship with what the package says about its target. The target is
  // followed when it is registered as comments, or when nothing is there yet. It is refused when
  // its registered type, its extension's type or its root element says otherwise, and then a free
  // default name is used. In the last case an entry in capitals already takes word/comments.xml,
  // so names are compared without regard to case and comments1.xml comes next.
  const struct {
    const char* name;
    std::vector<testsupport::RawEntry> parts;
    const char* want;
  } CASES[] = {
      {"a registered comments part at another name is followed",
       {{"word/_rels/document.xml.rels", rels("c/notes.xml")},
        {"[Content_Types].xml", types(R"(<Override PartName="/word/c/notes.xml" ContentType=")" + COMMENTS_CT + "\"/>")},
        {"word/c/notes.xml", W_COMMENTS_XML}},
       "word/c/notes.xml"},
      {"a part registered as styles is refused",
       {{"word/_rels/document.xml.rels", rels("styles.xml")},
        {"[Content_Types].xml",
         types(R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)")}},
       "word/comments.xml"},
      {"a picture is refused by its extension",
       {{"word/_rels/document.xml.rels", rels("media/a.png")}, {"[Content_Types].xml", types("")},
        {"word/media/a.png", "\x89PNG"}},
       "word/comments.xml"},
      {"a plain XML part that is no w:comments is refused",
       {{"word/_rels/document.xml.rels", rels("other.xml")}, {"[Content_Types].xml", types("")},
        {"word/other.xml", "<x/>"}},
       "word/comments.xml"},
      {"a missing part is made where the relationship leads",
       {{"word/_rels/document.xml.rels", rels("notes.xml")}, {"[Content_Types].xml", types("")}},
       "word/notes.xml"},
      {"the default name taken otherwise leaves the next one",
       {{"word/_rels/document.xml.rels", rels("https://example.com/c.xml", R"( TargetMode="External")")},
        {"[Content_Types].xml", types(R"(<Override PartName="/WORD/COMMENTS.XML" ContentType="image/png"/>)")}},
       "word/comments1.xml"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<testsupport::RawEntry> parts = c.parts;
    parts.insert(parts.begin(), testsupport::RawEntry{"word/document.xml", testsupport::document_xml("<w:p/>")});
    LoadedDocx d = load(testsupport::write_zip(dir / "in.docx", parts));
    EXPECT_EQ(comments_part_name(d.pkg), c.want);
    Replacements rep;
    CommentsPart part = ensure_comments_part(d.pkg, rep);
    EXPECT_EQ(part.part_name, c.want);
    // Drops "word/", because the main document's relationships are relative to its own folder:
    // word/c/notes.xml is written as c/notes.xml.
    const std::string want_target = std::string(c.want).substr(5);
    const std::string& r = *rep.find(DOCUMENT_RELS_PART);
    // The existing relationship is corrected under its old id, rId5.
    EXPECT_NE(r.find(R"(Id="rId5" Type=")" + COMMENTS_REL + R"(" Target=")" + want_target + "\"/>"), std::string::npos)
        << r;
    // An external relationship that is taken over must lose its mode, or the new target would
    // still be read as lying outside the package.
    EXPECT_EQ(r.find("TargetMode"), std::string::npos) << r;
    // A second writer in the same run finds the part the first one chose.
    store_comments_part(part, rep);
    // The package on disk has not changed, so the answer has to come from the pending
    // replacements.
    EXPECT_EQ(ensure_comments_part(d.pkg, rep).part_name, c.want);
  }
}

// Ids are filled from 0 upwards and not counted on from the largest, which is why the largest
// 64-bit value does no harm. With 1 and 3 taken, the next are 0, 2 and 4. Of "-5 abc +1" only the
// last counts: it is read as 1, so 1 is left out. An id used by a marker alone is also taken,
// since a new comment with it would attach to that marker.
TEST(HostilePackage, NewCommentIdsAreTheSmallestUnusedOnes) {
  const std::string LARGEST = "9223372036854775807";
  const struct {
    const char* name;
    std::string comment_ids;  // w:id values of the source's comments
    std::string marker_ids;   // w:id values of markers in the document
    std::vector<long long> want;
  } CASES[] = {
      {"none yet", "", "", {0, 1, 2}},
      {"after 0 to 2", "0 1 2", "", {3, 4, 5}},
      {"gaps first", "1 3", "", {0, 2, 4}},
      {"the largest id overflows nothing", LARGEST, "", {0, 1, 2}},
      {"negative and odd ids take nothing", "-5 abc +1", "", {0, 2, 3}},
      {"a stray marker keeps its id", "0", "1", {2, 3, 4}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string comments, markers;
    std::istringstream ci(c.comment_ids), mi(c.marker_ids);
    for (std::string id; ci >> id;)
      comments += "<w:comment w:id=\"" + id + "\" w:author=\"x\"><w:p/></w:comment>";
    for (std::string id; mi >> id;) markers += "<w:commentRangeStart w:id=\"" + id + "\"/>";
    LoadedDocx d = load(testsupport::write_zip(
        dir / "in.docx", {{"word/document.xml", testsupport::document_xml("<w:p>" + markers + "</w:p>")},
                          {"word/comments.xml", "<w:comments xmlns:w=\"" + W + "\">" + comments + "</w:comments>"}}));
    // The null pointer stands for a run with no pending replacements.
    CommentIds ids = new_comment_ids(d.pkg, nullptr, d.root());
    std::vector<long long> got;
    // Each call uses up the id it returns, so the successive values show the gaps being filled in
    // order.
    for (std::size_t i = 0; i < c.want.size(); ++i) got.push_back(ids.next());
    EXPECT_EQ(got, c.want);
  }
}

TEST(HostilePackage, CraftedLargestCommentIdGivesSmallNewIds) {
  HOSTILE_OR_SKIP(src, "F-comment-id-max.docx");
  LoadedDocx d = load(src);
  // Confirms that the file really holds the largest signed 64-bit value, where adding one would
  // overflow.
  EXPECT_EQ(max_comment_id(d.pkg), 9223372036854775807LL);
  Replacements rep;
  CommentsPart part = ensure_comments_part(d.pkg, rep);
  CommentIds ids = new_comment_ids(d.pkg, &rep, d.root());
  EXPECT_EQ(ids.next(), 0);
  // Uses the 0 that next() has just returned. The comment counts as pending only once the part is
  // stored; without that step the second writer would be given 0 again.
  add_comment_marker(d.root().child(W_BODY).child(W_P), 0, "新", part);
  store_comments_part(part, rep);
  // The pending part now holds 0 too, so a second writer of the run goes on at 1.
  EXPECT_EQ(new_comment_ids(d.pkg, &rep, d.root()).next(), 1);
}
