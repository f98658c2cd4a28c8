// Inputs the program turns away and outputs it will not write, with the real engines:
// a package or a profile that cannot be used fails `check` and `fix` alike, with exit 1,
// the reason under `error` and the trace of where it was found; an
// output that is no regular file of its own (a link, a device or pipe, a second name of a
// file) is refused before anything runs; a payload or a copy that cannot be written fails
// the run. Every input is built here.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <sstream>

#include "app/cli/cli.h"
#include "app/engine/engine.h"
#include "core/common/fileio.h"
#include "docx_fixture.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// What one call of the program gave back. The payload stays null when nothing was printed on the
// output stream.
struct Result {
  int status;
  Json payload;
};

// Calls the program's entry point in this process with fresh output streams. The runner over the
// real engines is built once, on the first call, and shared by later ones. It is handed the
// address of the engines' error stream, so that stream is static too and declared before it.
Result run(const Args& argv) {
  static std::ostringstream engine_err;
  static const engine::Runner runner(engine::builtin_engines(), &engine_err);
  std::ostringstream out, err;
  Result r;
  r.status = cli::run(argv, {runner, out, err});
  // Parsing empty text would throw, so no output becomes a null value. Other text must be one JSON
  // document: a stray line printed beside it makes the parse throw and the test fail.
  r.payload = out.str().empty() ? Json() : Json::parse(out.str());
  return r;
}

// Lists the member names in the order the object iterates them. Callers compare the list with ok,
// cmd, error in that order, which also fixes the order of the printed members; names sorted by the
// alphabet would come out as cmd, error, ok.
std::vector<std::string> keys(const Json& j) {
  std::vector<std::string> k;
  for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
  return k;
}

// The smallest thesis the tests need: a chapter heading, one body paragraph, the heading of the
// references and one entry under it.
const std::string THESIS_BODY =
    "<w:p><w:r><w:t>第一章 绪论</w:t></w:r></w:p><w:p><w:r><w:t>正文。</w:t></w:r></w:p>"
    "<w:p><w:r><w:t>参考文献</w:t></w:r></w:p>"
    "<w:p><w:r><w:t>[1] 张三. 论文题目[J]. 学报, 2020, 3(2): 1-9.</w:t></w:r></w:p>";

// A stored package whose main part's entry claims the method `method` (12 is bzip2).
std::string package_with_method(const fs::path& scratch, std::uint16_t method) {
  // The package has a single entry, so the first header of each kind found below belongs to the
  // main part.
  const fs::path p = testsupport::write_zip(
      scratch / "method.docx", {{"word/document.xml", testsupport::document_xml(THESIS_BODY), true}});
  std::string bytes = fileio::read_file(p);
  // A ZIP entry states its compression method twice, in the local header before its data and in
  // the central directory. Both are patched, so the two headers agree and the method itself is the
  // one thing wrong.
  for (const std::string& sig : {std::string("PK\x03\x04", 4), std::string("PK\x01\x02", 4)}) {
    const std::size_t at = bytes.find(sig);
    // The field lies 8 bytes into a local header and 10 bytes into a central one, which has an
    // extra version field ahead of it. The third signature byte, 3 or 1, tells them apart.
    const std::size_t method_at = at + (sig[2] == '\x03' ? 8 : 10);
    // ZIP numbers are little-endian: method 12 is written as the bytes 0C 00.
    bytes[method_at] = static_cast<char>(method & 0xFF);
    bytes[method_at + 1] = static_cast<char>(method >> 8);
  }
  return bytes;
}

// A main part that opens with a document type declaration.
testsupport::DocxParts doctype_parts() {
  testsupport::DocxParts parts;
  parts.document = "<!DOCTYPE w:document>" + testsupport::document_xml(THESIS_BODY);
  return parts;
}

// Writes the opening text depth times and then the closing text as often: "[" and "]" at depth 2
// give "[[]]". Where the pair opens two elements, as with w:sdt and w:sdtContent, depth 600 nests
// 1,200 elements.
std::string nested(const std::string& open, const std::string& close, int depth) {
  std::string s;
  s.reserve((open.size() + close.size()) * depth);
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// Gives each test its own folder and points TMPDIR at it for the test's lifetime. The environment
// belongs to the whole process, so the old value has to be put back for the tests that follow.
struct Refusals : ::testing::Test {
  testsupport::TempDir dir;
  // Member initialisers run in order before the constructor body, so the folder is made and the
  // old value read while TMPDIR is still unchanged. An unset variable is kept as an empty text.
  std::string old_tmpdir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  // A refused fix is still logged in the temporary directory: keep that log here.
  Refusals() { setenv("TMPDIR", dir.path().c_str(), 1); }
  // An empty saved value means the variable is removed again, not set to nothing. This body runs
  // before the folder member is destroyed, so TMPDIR no longer names the folder by then.
  ~Refusals() override { old_tmpdir.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", old_tmpdir.c_str(), 1); }
  // Only forms the path and creates nothing, so it also serves for names that must not exist.
  std::string at(const std::string& name) const { return (dir / name).string(); }
  // Writes the bytes and hands back the path, which lets the case tables build their inputs in
  // place.
  std::string file(const std::string& name, const std::string& bytes) const {
    fileio::write_file_atomic(dir / name, bytes);
    return at(name);
  }
  std::string thesis() const { return testsupport::docx_with_body(dir / "论文.docx", THESIS_BODY).string(); }
};

// Runs each unusable input through both commands and expects the same kind of failure: exit 1, a
// traceback and a telling fragment in the error.
TEST_F(Refusals, PackagesAndProfilesThatCannotBeUsedFailCheckAndFixAlike) {
  const std::string ok_thesis = thesis();
  // An empty profile means the option is left out, and the last member is a fragment to look for
  // in the error. The profiles that test nesting go far beyond the limit of 64, to 90,000 and
  // 100,000 lists, so a reader that recursed before counting could run out of stack. The oversized
  // profile holds 17 MiB of text, 17 shifted left by 20 bits.
  const struct { const char* name; std::string thesis; std::string profile; std::string says; } CASES[] = {
      {"not a ZIP package", file("plain.docx", "这不是压缩包"), "", "not a ZIP package"},
      {"an unsupported compression method", file("m12.docx", package_with_method(dir.path(), 12)), "",
       "unsupported compression method 12"},
      {"a DOCTYPE", testsupport::write_docx(dir / "doctype.docx", doctype_parts()).string(),
       "", "DOCTYPE"},
      {"elements nested past the parser's limit",
       testsupport::docx_with_body(dir / "deep.docx", nested("<w:sdt><w:sdtContent>", "</w:sdtContent></w:sdt>", 600))
           .string(),
       "", "XmlError"},
      {"a password-protected document", file("locked.docx", testsupport::compound_file({u"EncryptionInfo",
                                                                                       u"EncryptedPackage"})),
       "", "password-protected"},
      {"a profile nested 90,000 deep", ok_thesis,
       file("deep.json", R"({"headings": )" + nested("[", "]", 90'000) + "}"), "nest deeper than 64"},
      {"a profile that is a list nested 100,000 deep", ok_thesis, file("list.json", nested("[", "]", 100'000)),
       "nest deeper than 64"},
      {"an empty list", ok_thesis, file("empty_list.json", "[]"), "顶层不是 JSON 对象"},
      {"null", ok_thesis, file("null.json", "null"), "顶层不是 JSON 对象"},
      {"a text", ok_thesis, file("text.json", R"("模板")"), "顶层不是 JSON 对象"},
      {"a profile larger than any profile", ok_thesis,
       file("huge.json", R"({"source": ")" + std::string(17u << 20, 'x') + "\"}"), "larger than"},
      {"a missing profile", ok_thesis, at("none.json"), "无法读取格式画像文件"},
  };
  for (const auto& c : CASES) {
    for (const char* cmd : {"check", "fix"}) {
      SCOPED_TRACE(std::string(c.name) + " / " + cmd);
      Args argv{cmd, c.thesis};
      // Only the fix takes an output here; the check runs on the document alone.
      if (std::string(cmd) == "fix") argv.insert(argv.end(), {"--out", at("out.docx")});
      if (!c.profile.empty()) argv.insert(argv.end(), {"--profile", c.profile});
      const Result r = run(argv);
      EXPECT_EQ(r.status, 1) << r.payload;
      EXPECT_EQ(r.payload["ok"], false);
      EXPECT_TRUE(r.payload.contains("traceback")) << r.payload;
      // Searches for the fragment anywhere, since the full message may also carry a path or an
      // error type. Reading the member as text throws if it is missing or of another kind, so that
      // fails the test too.
      EXPECT_NE(r.payload["error"].get<std::string>().find(c.says), std::string::npos) << r.payload["error"];
      // The cases share this one output name, so a file written by any of them would also show up
      // in those after it.
      EXPECT_FALSE(fs::exists(at("out.docx"))) << "a refused fix writes nothing";
    }
  }
}

// Packages with a broken part that the fix would have to rewrite (the comments it adds,
// the relationships to them, the styles it injects) or copy (a picture whose data is
// damaged): the check refuses them as the fix does, with the same reason naming the part,
// and the fix writes nothing.
TEST_F(Refusals, APackageTheFixRefusesTheCheckRefusesAlike) {
  // Content types shared by the packages below. They declare a comments part even for the picture
  // package, which has none.
  const std::string ct =
      R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)"
      R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
      R"(<Override PartName="/word/comments.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml"/></Types>)";
  const std::string root_rels =
      R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";
  // Ties the main part to its styles and comments, the parts that the cases below damage one at a
  // time.
  const std::string doc_rels =
      R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="comments.xml"/></Relationships>)";
  const std::string styles = R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)";
  const std::string comments = R"(<w:comments xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)";
  const std::string document = testsupport::document_xml(THESIS_BODY);
  // Builds a package in which the relationships, the comments, the styles and the file mode of the
  // styles entry can be replaced. A case changes one of them and passes sound values for the rest,
  // so the part named in the error can only be the one it broke.
  auto package = [&](const std::string& name, const std::string& rels, const std::string& comments_part,
                     unsigned styles_mode, const std::string& styles_part) {
    return testsupport::write_zip(dir / name, {{"[Content_Types].xml", ct},
                                               {"_rels/.rels", root_rels},
                                               {"word/document.xml", document},
                                               {"word/_rels/document.xml.rels", rels},
                                               {"word/styles.xml", styles_part, false, styles_mode},
                                               {"word/comments.xml", comments_part}})
        .string();
  };
  // A picture whose stored bytes no longer match its checksum.
  const fs::path with_picture = testsupport::write_zip(
      dir / "pic.docx", {{"[Content_Types].xml", ct}, {"_rels/.rels", root_rels}, {"word/document.xml", document},
                         {"word/media/image1.png", std::string(4000, 'p'), true}});
  std::string bytes = fileio::read_file(with_picture);
  // The picture is stored uncompressed, so its 4,000 equal bytes appear as they are in the file. A
  // run of 100 occurs in no entry name or XML text here, so the match is the start of the
  // picture's data.
  const std::size_t pixels = bytes.find(std::string(100, 'p'));
  // Must stop the test here: without a match the index below would lie outside the string.
  ASSERT_NE(pixels, std::string::npos);
  // Changes one byte well inside the data. The length stays the same, so the sizes and offsets in
  // the package still hold and only the checksum disagrees.
  bytes[pixels + 50] = 'q';
  const std::string damaged_picture = file("damaged_picture.docx", bytes);
  // The mode 0120777 is octal for a symbolic link, type 0120000, with permissions 777; the content
  // of such an entry is the link's target. In the garbage text the escape \x01 ends at the g,
  // which is no hexadecimal digit; a letter from a to f in its place would be taken into the
  // escape.
  const struct { const char* name; std::string path; const char* part; } CASES[] = {
      {"a picture whose data is damaged", damaged_picture, "word/media/image1.png"},
      {"an empty comments part", package("c.docx", doc_rels, "", 0644, styles), "word/comments.xml"},
      {"garbage relationships", package("r.docx", "\x01garbage<<", comments, 0644, styles),
       "word/_rels/document.xml.rels"},
      {"the styles part stored as a link", package("s.docx", doc_rels, comments, 0120777, "../../etc/passwd"),
       "word/styles.xml"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Both commands run before anything is compared, because the last expectation needs the two
    // payloads together.
    const Result check = run({"check", c.path});
    const Result fix = run({"fix", c.path, "--out", at("out.docx")});
    EXPECT_EQ(fix.status, 1) << fix.payload;
    EXPECT_EQ(fix.payload["ok"], false);
    EXPECT_NE(fix.payload["error"].get<std::string>().find(c.part), std::string::npos) << fix.payload["error"];
    EXPECT_FALSE(fs::exists(at("out.docx")));
    EXPECT_EQ(check.status, 1) << check.payload;
    // Compares the whole messages. Together with the search for the part's name in the fix's
    // error, this shows that the check names the part as well.
    EXPECT_EQ(check.payload["error"], fix.payload["error"]);
  }
}

// A profile is read one way for every command: a member of the wrong kind is refused by
// the check exactly as by the fix, and what one takes (an empty section, a member nothing
// reads) the other takes too.
TEST_F(Refusals, AProfileTheFixRefusesTheCheckRefusesAlike) {
  const std::string doc = thesis();
  // An empty last member marks a profile that both commands must accept. Those rows show that an
  // empty text, null, an empty list and false each count as an absent section, while a filled
  // value of the wrong kind is refused with its path, such as spec.cats.figure.
  const struct { const char* name; const char* profile; const char* says; } CASES[] = {
      {"levels as text", R"({"levels": "正文宋体小四"})", "levels 不是 JSON 对象"},
      {"a level as a list", R"({"levels": {"body": ["宋体"]}})", "levels.body 不是 JSON 对象"},
      {"a heading style under no level", R"({"headingStyles": {"abstract": {"styleId": "a"}}})", "的键不是整数：abstract"},
      {"a heading style as a number", R"({"headingStyles": {"1": 12}})", "headingStyles.1 既不是记录也不是样式名"},
      {"heading styles as a list", R"({"headingStyles": [1]})", "headingStyles 不是 JSON 对象"},
      {"the page as text", R"({"spec": {"page": "2.5cm"}})", "spec.page 不是 JSON 对象"},
      {"a category as text", R"({"spec": {"cats": {"figure": "居中"}}})", "spec.cats.figure 不是 JSON 对象"},
      {"tables as text", R"({"tables": "三线表"})", "tables 不是 JSON 对象"},
      {"the source as a number", R"({"headingStyles": {"1": "Heading1"}, "source": 12})", "source 不是文本"},
      {"empty sections", R"({"headingStyles": "", "levels": null, "spec": [], "tables": false, "source": null})", ""},
      {"empty heading-style entries", R"({"headingStyles": {"1": false, "2": [], "3": {}}})", ""},
      {"a member nothing reads", R"({"extra": [1, {"x": 2}], "levels": {"body": {}}})", ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Each case replaces the same profile file, so only the current one is ever read.
    const std::string profile = file("p.json", c.profile);
    const Result check = run({"check", doc, "--profile", profile});
    const Result fix = run({"fix", doc, "--out", at("out.docx"), "--no-refs", "--profile", profile});
    // Tests the first character of the text: an empty string starts with its terminator and takes
    // the branch for accepted profiles.
    if (*c.says) {
      EXPECT_EQ(check.status, 1) << check.payload;
      EXPECT_EQ(fix.status, 1) << fix.payload;
      EXPECT_NE(check.payload["error"].get<std::string>().find(c.says), std::string::npos) << check.payload["error"];
      EXPECT_EQ(check.payload["error"], fix.payload["error"]);
    } else {
      EXPECT_EQ(check.status, 0) << check.payload;
      EXPECT_EQ(fix.status, 0) << fix.payload;
    }
    // An accepted profile lets the fix write its output, which must not be left for the next case.
    // Removing a file that is not there is no error, so refused cases pass through here as well.
    fs::remove(at("out.docx"));
  }
}

TEST_F(Refusals, APasswordProtectedDocumentIsExplainedInChinese) {
  // An encrypted Office document is a compound file with these two streams, so their names are
  // enough to have it recognised.
  const std::string locked = file("locked.docx", testsupport::compound_file({u"EncryptionInfo", u"EncryptedPackage"}));
  const Result r = run({"check", locked});
  const std::string error = r.payload["error"];
  // Searching backwards from position 0 can match only at the start, so this tests a prefix: the
  // Chinese explanation comes first and the technical reason follows it.
  EXPECT_EQ(error.rfind(cli::PASSWORD_PROTECTED_ZH, 0), 0u) << error;
  EXPECT_NE(error.find("docx::PasswordProtected: the document is password-protected"), std::string::npos) << error;
  // A legacy document is a compound file too, without the sealed package: no ZIP package.
  const std::string legacy = file("old.doc", testsupport::compound_file({u"WordDocument", u"1Table"}));
  const Result old = run({"check", legacy});
  EXPECT_EQ(old.status, 1);
  EXPECT_EQ(old.payload["error"].get<std::string>().rfind("docx::PackageError: not a ZIP package: ", 0), 0u)
      << old.payload["error"];
}

// Tries seven unfit targets in each output option of four commands, 42 runs, and then looks at the
// targets themselves to see that none was written through, replaced or emptied.
TEST_F(Refusals, OutputsThatAreNoRegularFileOfTheirOwnAreRefusedBeforeAnythingRuns) {
  const std::string doc = thesis();
  const std::string victim = file("victim.txt", "keep");
  fs::create_symlink(victim, dir / "link");
  // The target does not exist, so a write that followed the link would create it; the end of the
  // test looks for that.
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  fs::create_symlink("/proc/self/fd/1", dir / "stdout");
  // Both names now lead to the same data, so a write in place through this one would change the
  // victim file.
  fs::create_hard_link(victim, dir / "second_name");
  // Nothing reads from this pipe. Opening it for writing in the usual blocking way would hang the
  // test, so the refusal has to come from looking at the file's type first.
  ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  // The reason is compared in full. The one for a folder is the system's own text for EISDIR; the
  // others are the program's wording.
  const struct { const char* name; std::string path; const char* reason; } TARGETS[] = {
      {"a link to a file", at("link"), "it is a symbolic link"},
      {"a dangling link", at("dangling"), "it is a symbolic link"},
      {"a link to standard output", at("stdout"), "it is a symbolic link"},
      {"a second name of a file", at("second_name"), "it is a hard link (the file has another name)"},
      {"a pipe", at("fifo"), "it is not a regular file"},
      {"a device", "/dev/null", "it is not a regular file"},
      {"a folder", at("folder"), "Is a directory"},
  };
  for (const auto& t : TARGETS) {
    // The argument lists contain the target's path, so they are built anew for each target. The
    // role is the option that must be blamed, even where another output of the same run is fine.
    const struct { Args argv; const char* role; } RUNS[] = {
        {{"check", doc, "--json-out", t.path}, "--json-out"},
        {{"fix", doc, "--out", t.path, "--no-refs"}, "--out"},
        {{"fix", doc, "--out", at("o.docx"), "--refs-out", t.path}, "--refs-out"},
        {{"fix", doc, "--out", at("o.docx"), "--json-out", t.path}, "--json-out"},
        {{"profile", doc, "--out", t.path}, "--out"},
        {{"selfcheck", "--json-out", t.path}, "--json-out"},
    };
    for (const auto& r : RUNS) {
      SCOPED_TRACE(std::string(t.name) + " / " + r.argv[0] + " " + r.role);
      const Result res = run(r.argv);
      // Exit 2 marks a command turned away before it started; a run that started and failed gives
      // 1, as in the tests with broken packages.
      EXPECT_EQ(res.status, 2) << res.payload;
      // Exactly these members, so a traceback or a partial report would fail the comparison.
      EXPECT_EQ(keys(res.payload), (Args{"ok", "cmd", "error"}));
      // For the first target and the profile command this reads "--out: cannot write", the link's
      // path, then "it is a symbolic link".
      EXPECT_EQ(res.payload["error"], std::string(r.role) + ": cannot write " + t.path + ": " + t.reason);
      EXPECT_FALSE(fs::exists(at("o.docx"))) << "nothing ran";
    }
  }
  EXPECT_EQ(fileio::read_file(victim), "keep");
  // These calls look at the link and not at its target. A program that wrote a temporary file and
  // renamed it over the link would have left a regular file here.
  EXPECT_TRUE(fs::is_symlink(dir / "link") && fs::is_symlink(dir / "dangling") && fs::is_symlink(dir / "stdout"));
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  // Asking for the type does not open the pipe, so this cannot block.
  EXPECT_EQ(fs::status(dir / "fifo").type(), fs::file_type::fifo);
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
  // A temporary file left inside the folder would show up here.
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// A folder the program cannot write into: one without write permission, or, for root,
// whom permissions do not stop, /sys, where no file can be made.
fs::path read_only_folder(const fs::path& scratch) {
  // Permission checks follow the effective user, so that is the one asked for.
  if (geteuid() == 0) return "/sys";
  fs::create_directory(scratch / "ro");
  // Read and execute let the owner list and enter the folder, but without write permission no file
  // can be created in it.
  fs::permissions(scratch / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  return scratch / "ro";
}

// Sends each kind of output in turn to a folder that takes no files: the payload of a check, the
// payload of a refused command, the references copy and the fixed document.
TEST_F(Refusals, AnOutputThatCannotBeWrittenFailsTheRun) {
  const std::string doc = thesis();
  const fs::path ro = read_only_folder(dir.path());
  const std::string payload_file = (ro / "vyk_payload.json").string();

  const Result check = run({"check", doc, "--json-out", payload_file});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.payload["ok"], false);
  // Only the beginning is compared, since the system's reason after the colon depends on which
  // folder is in use.
  EXPECT_EQ(check.payload["error"].get<std::string>().rfind("cannot write " + payload_file + ": ", 0), 0u)
      << check.payload;
  EXPECT_TRUE(check.payload.contains("report")) << "what the run made is still shown";

  // A refusal keeps its own code and reason; the unwritten file is named beside it.
  const Result refused = run({"check", at("missing.docx"), "--json-out", payload_file});
  // The missing document decides the exit code. Had the unwritten payload replaced that result,
  // this would be 1.
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.payload["error"], "not found: " + at("missing.docx"));
  EXPECT_EQ(refused.payload["json_out_error"].get<std::string>().rfind("cannot write ", 0), 0u);

  // The references copy is an output the fix owes: one that cannot be written fails it.
  const std::string refs = (ro / "vyk_refs.docx").string();
  // The fixed document goes to a writable place and only the references copy cannot be written, so
  // the failure can come from nothing else.
  const Result fix = run({"fix", doc, "--out", at("fixed.docx"), "--refs-out", refs});
  EXPECT_EQ(fix.status, 1) << fix.payload;
  EXPECT_EQ(fix.payload["ok"], false);
  EXPECT_TRUE(fix.payload.contains("refs_error"));
  EXPECT_EQ(fix.payload["error"], fix.payload["refs_error"]) << "a failed run says why";
  // The fixed document is still named in the payload although the run counts as failed.
  EXPECT_EQ(fix.payload["final"], at("fixed.docx"));

  const Result fixed_into_ro = run({"fix", doc, "--out", (ro / "vyk_fixed.docx").string(), "--no-refs"});
  EXPECT_EQ(fixed_into_ro.status, 1);
  EXPECT_EQ(fixed_into_ro.payload["ok"], false);
  EXPECT_TRUE(fixed_into_ro.payload.contains("traceback")) << "a failed write is no refused input";
  // Gives the owner full rights on the scratch folder again before the fixture ends. The system
  // folder was not changed and is left alone.
  if (ro != "/sys") fs::permissions(ro, fs::perms::owner_all);
}

// A document, template or profile that is a folder, a pipe or a device is refused before
// anything opens it, with what it is: a pipe given as the profile would block the run.
TEST_F(Refusals, InputsThatAreNoRegularFileAreRefusedAtOnce) {
  const std::string doc = thesis();
  const std::string profile = file("p.json", "{}");
  // The pipe has no writer, so a plain open for reading would wait without end.
  ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  // The last member is the wording expected in the message. The device is one whose data has no
  // end, so reading it as a whole would not finish either.
  const struct { const char* name; std::string path; const char* kind; } INPUTS[] = {
      {"a pipe", at("fifo"), "a pipe"},
      {"a folder", at("folder"), "a folder"},
      {"a device", "/dev/zero", "a device"},
  };
  for (const auto& in : INPUTS) {
    // For the pipe the text ends in "(it is a pipe)".
    const std::string no_file = "not a regular file: " + in.path + " (it is " + in.kind + ")";
    // The bad path stands first as the document and then as the profile. Only the profile runs put
    // the option's name before the message, which tells the user which of the two inputs is meant.
    const struct { Args argv; std::string says; } RUNS[] = {
        {{"check", in.path}, no_file},
        {{"fix", in.path, "--out", at("o.docx")}, no_file},
        {{"profile", in.path, "--out", at("o.json")}, no_file},
        {{"check", doc, "--profile", in.path}, "--profile: " + no_file},
        {{"fix", doc, "--out", at("o.docx"), "--profile", in.path}, "--profile: " + no_file},
    };
    for (const auto& r : RUNS) {
      SCOPED_TRACE(std::string(in.name) + " / " + r.argv[0] + " " + r.argv[1]);
      const Result res = run(r.argv);
      EXPECT_EQ(res.status, 2) << res.payload;
      EXPECT_EQ(keys(res.payload), (Args{"ok", "cmd", "error"}));
      EXPECT_EQ(res.payload["error"], r.says);
      EXPECT_FALSE(fs::exists(at("o.docx")) || fs::exists(at("o.json"))) << "nothing ran";
    }
  }
  // What is simply not there stays the run's to report, as before.
  EXPECT_EQ(run({"check", at("none.docx")}).payload["error"], "not found: " + at("none.docx"));
  // A missing profile gives 1, where an unfit one gives 2: absence is found by the run itself, not
  // by the test of the file's type.
  EXPECT_EQ(run({"check", doc, "--profile", at("none.json")}).status, 1);
}

TEST_F(Refusals, AnEmptyPayloadFileNameIsAUsageError) {
  const std::string doc = thesis();
  // Covers the four commands that take the option. An empty name has to be told apart from an
  // option that was not given, which would let the command run.
  const Args RUNS[] = {{"check", doc, "--json-out", ""},
                       {"fix", doc, "--out", at("o.docx"), "--json-out", ""},
                       {"profile", doc, "--out", at("o.json"), "--json-out", ""},
                       {"selfcheck", "--json-out", ""}};
  for (const Args& argv : RUNS) {
    SCOPED_TRACE(argv[0]);
    const Result r = run(argv);
    EXPECT_EQ(r.status, 2);
    // The whole payload is compared, with the command's own name put into the expected text, so
    // any further member would fail.
    EXPECT_EQ(r.payload, Json::parse(R"({"ok": false, "cmd": ")" + argv[0] + R"(", "error": "--json-out needs a file name"})"));
    EXPECT_FALSE(fs::exists(at("o.docx")) || fs::exists(at("o.json"))) << "nothing ran";
  }
}

// A fixed copy the system will not let the run write (here a file-size limit; a full disk
// alike) fails the run with the system's reason, and leaves no temporary file.
TEST_F(Refusals, AnOutputTheSystemRefusesFailsWithTheSystemsReason) {
  const std::string doc = thesis();
  int pipe_fds[2];
  // Made before the fork so that both processes hold it; it carries the child's result back.
  ASSERT_EQ(pipe(pipe_fds), 0);
  // The limit and the ignored signal apply to a whole process, and a lowered hard limit cannot be
  // raised again without privilege. A child takes them on and keeps the test program unaffected.
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    // The default action of this signal ends the process. With it ignored, a write beyond the
    // limit fails with EFBIG and the program can report it.
    signal(SIGXFSZ, SIG_IGN);
    // Sets both the soft and the hard limit to 2,048 bytes per file. Pipes do not fall under it,
    // so a longer result still reaches the parent.
    const rlimit small{2048, 2048};
    setrlimit(RLIMIT_FSIZE, &small);
    const Result r = run({"fix", doc, "--out", at("fixed.docx"), "--no-refs"});
    // Sends the exit status, a line break and the payload, so a failed run starts with "1" on its
    // own line.
    const std::string text = std::to_string(r.status) + "\n" + r.payload.dump();
    (void)!write(pipe_fds[1], text.data(), text.size());
    // Leaves without running destructors or exit handlers. Otherwise the child would go on as a
    // second copy of the test program and clean up the folder the parent still needs.
    _exit(0);
  }
  // The parent must give up its own writing end: while it stays open the loop below gets no end of
  // file and waits for ever.
  close(pipe_fds[1]);
  std::string text;
  char buf[4096];
  // Reads to the end before waiting for the child. In the other order a payload larger than the
  // pipe's buffer would block the child in its write and the parent in its wait.
  for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  waitpid(child, nullptr, 0);
  const std::size_t nl = text.find('\n');
  // A child that died before writing leaves no line break; the test then stops and shows what did
  // arrive.
  ASSERT_NE(nl, std::string::npos) << text;
  EXPECT_EQ(text.substr(0, nl), "1");
  const Json payload = Json::parse(text.substr(nl + 1));
  EXPECT_EQ(payload["ok"], false);
  EXPECT_NE(payload["error"].get<std::string>().find(std::strerror(EFBIG)), std::string::npos) << payload["error"];
  // TMPDIR is this same folder, so a leftover is seen whether it was made beside the output or in
  // the temporary directory.
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".vyk_tmp_"), std::string::npos) << e.path();
  EXPECT_FALSE(fs::exists(at("fixed.docx")));
}

}  // namespace
