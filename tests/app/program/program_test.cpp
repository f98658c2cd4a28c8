// End-to-end tests of the `vyk` program as a user runs it: command payloads under a C
// locale into a pipe, a copy without the desktop library, an installed copy started from
// another directory, and the one-click fix of the bundled example, whose every written
// document must open in LibreOffice.
#include <gtest/gtest.h>

#include "app/buildinfo/buildinfo.h"
#include "app/engine/engine.h"
#include "core/common/fileio.h"
#include "core/common/json.h"
#include "core/common/unicode.h"
#include "docx_fixture.h"
#include "office.h"
#include "spawn.h"

namespace {

namespace fs = std::filesystem;

// spawn::run sets these on top of the inherited environment, and LC_ALL outranks LANG and the
// other LC_ variables, so the locale of whoever runs the tests cannot leak in.
const std::map<std::string, std::string> C_LOCALE = {{"LANG", "C"}, {"LC_ALL", "C"}};

std::string example(const char* name) { return (testsupport::source_dir() / "examples" / name).string(); }

// A copy of the program with its templates and without the desktop library.
fs::path bare_copy(const fs::path& dir) {
  // copy_file throws if the target exists, so the directory must be there already and must not yet
  // hold a file named vyk.
  fs::copy_file(VYK_EXE, dir / "vyk");
  fs::permissions(dir / "vyk", fs::perms::owner_all, fs::perm_options::add);
  // The parent has to be made first: fs::copy creates only the last directory of its target path.
  fs::create_directories(dir / "docx");
  // Without the recursive option only the files directly in templates are copied; a subdirectory
  // there would be left out.
  fs::copy(fs::path(VYK_BUILD_DIR) / "docx" / "templates", dir / "docx" / "templates");
  return dir / "vyk";
}

// Searches the raw output as well as the parsed JSON, because escaped Chinese would parse to the
// same text and hide the difference.
TEST(Program, CheckUnderACLocaleIntoAPipeIsUtf8Json) {
  testsupport::TempDir dir;
  spawn::Result r = spawn::run({VYK_EXE, "check", example("thesis.docx")}, dir.path(), C_LOCALE);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(uni::is_valid_utf8(r.out));
  const Json p = Json::parse(r.out);
  EXPECT_EQ(p["cmd"], "check");
  EXPECT_NE(r.out.find("正文段落"), std::string::npos) << "Chinese is written unescaped";
  EXPECT_GT(p["metrics"]["paragraphs"].get<int>(), 0);

  // The bytes FF and FE never occur in UTF-8, yet Linux accepts them in a file name, so the
  // program can really be handed such an argument. The refusal is status 2 with the error still
  // written as JSON on standard output.
  spawn::Result odd = spawn::run({VYK_EXE, "check", "\xff\xfe.docx"}, dir.path(), C_LOCALE);
  EXPECT_EQ(odd.status, 2);
  EXPECT_TRUE(uni::is_valid_utf8(odd.out)) << "a path that is not UTF-8 is replaced, never passed through";
  // rfind with position 0 can match only at the very start, so a result of 0 means "starts with".
  // The other tests use the same idiom.
  EXPECT_EQ(Json::parse(odd.out)["error"].get<std::string>().rfind("not found: ", 0), 0u);
}

// Writing to a pipe without a reader raises SIGPIPE, which kills a process by default, and
// spawn::run reports death by a signal as -1. Status 0 therefore shows that the program outlived
// the failed write, and the JSON is read from the file because nothing can be captured from the
// pipe.
TEST(Program, ReaderThatWentAwayStillGetsTheJsonFileAndTheExitCode) {
  testsupport::TempDir dir;
  const std::string json_out = (dir / "r.json").string();
  spawn::Result r =
      spawn::run({VYK_EXE, "check", example("thesis.docx"), "--json-out", json_out}, dir.path(), {}, true);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Json::parse(fileio::read_file(json_out))["ok"], true);
}

// Both texts are compared as the start of standard error, line breaks included. LIBRARY_BROKEN
// ends its line, so the loader's own message can follow only from the next line on.
const std::string TK_MISSING = "无法启动：当前环境缺少 Tk 图形库。\n\n请使用官方安装包重新安装 Tcl/Tk 8.6（勾选 tcl/tk 组件），\n"
                               "或下载本软件官方发布的 Windows / macOS / Linux 版本。\n";
const std::string LIBRARY_BROKEN = "无法启动：桌面程序库 libvyk_gui.so 缺失或已损坏，请重新安装本软件。\n";

// A command is recognised only as an exact first word: no argument, "CHECK" in capitals, and an
// option placed before "check" all go to the desktop and fail there with status 1. The real
// "check" needs no desktop library.
TEST(Program, WithoutTheDesktopLibraryCommandsWorkAndTheWindowNamesTheMissingLibrary) {
  testsupport::TempDir dir;
  const fs::path vyk = bare_copy(dir.path());
  // The loader's message is expected to hold the path with symbolic links resolved, which can
  // differ from the temporary directory's path as given.
  const fs::path real_dir = fs::canonical(dir.path());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{vyk.string()}, {vyk.string(), "CHECK", example("thesis.docx")},
        {vyk.string(), "--json-out", "x.json", "check"}}) {
    // The argument counts are 1, 3 and 4, so the number alone tells which case failed.
    SCOPED_TRACE(args.size());
    spawn::Result r = spawn::run(args, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(LIBRARY_BROKEN, 0), 0u) << r.err;
    EXPECT_NE(r.err.find((real_dir / "libvyk_gui.so").string() + ": cannot open shared object file"), std::string::npos)
        << "the loader's own words: " << r.err;
    EXPECT_EQ(r.err.find("Tk 图形库"), std::string::npos) << "Tk itself is not missing";
  }
  spawn::Result check = spawn::run({vyk.string(), "check", example("thesis.docx")}, dir.path());
  EXPECT_EQ(check.status, 0) << check.err;
  // With the document missing, the command is still recognised: it ends with its usage line and
  // status 2, not with the desktop's status 1.
  spawn::Result usage = spawn::run({vyk.string(), "check"}, dir.path());
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err, "usage: check <docx> [--profile p.json] [--json-out f]\n");
}

// Asking what the program is never opens the desktop: it works with no display and no
// desktop library; any other first word still goes to the desktop.
TEST(Program, HelpAndVersionAnswerWithoutTheDesktop) {
  testsupport::TempDir dir;
  const fs::path vyk = bare_copy(dir.path());
  // The variables are set to empty text because spawn::run can set variables but cannot remove
  // them.
  const std::map<std::string, std::string> NO_DISPLAY = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
  for (const char* word : {"--help", "-h"}) {
    SCOPED_TRACE(word);
    spawn::Result r = spawn::run({vyk.string(), word}, dir.path(), NO_DISPLAY);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* option : {"check <docx>", "--profile", "--json-out", "fix <docx> --out", "--no-refs", "--refs-out",
                               "--three-line", "--no-three-line", "profile <template.docx> --out", "selfcheck", "--version"})
      EXPECT_NE(r.out.find(option), std::string::npos) << option << " in\n" << r.out;
  }
  spawn::Result version = spawn::run({vyk.string(), "--version"}, dir.path(), NO_DISPLAY);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vyk " + std::string(buildinfo::APP_VERSION) + "\n");
  // Near misses of the accepted words: a longer option, another letter case, and the word without
  // its dashes. Each must fall through to the desktop, so matching by prefix or ignoring case
  // would fail here.
  for (const char* word : {"--helpme", "-H", "version"}) {
    SCOPED_TRACE(word);
    spawn::Result r = spawn::run({vyk.string(), word}, dir.path(), NO_DISPLAY);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind(LIBRARY_BROKEN, 0), 0u) << "the desktop was asked for: " << r.err;
  }
}

TEST(Program, DesktopLibraryIsLoadedBesideTheProgramOrFromLibVyk) {
  // Each case copies `libs` into `place`, relative to the temporary directory, while the program
  // itself is in bin. The fake library returns 7 and prints its argc, which counts the program
  // name: vyk plus one document gives "desktop 2".
  const struct { const char* name; std::vector<const char*> libs; const char* place; int status; const char* out;
                 // An empty err_start demands an empty standard error. Otherwise the text must
                 // start with err_start and contain err_has; an empty err_has matches anything, as
                 // in the "Tk missing" case.
                 std::string err_start; std::string err_has; } CASES[] = {
      {"beside the program", {FAKE_GUI}, "bin", 7, "desktop 2 论文.docx\n", "", ""},
      {"in ../lib/vyk", {FAKE_GUI}, "lib/vyk", 7, "desktop 2 论文.docx\n", "", ""},
      {"library without its entry", {NO_ENTRY_GUI}, "bin", 1, "", LIBRARY_BROKEN, "undefined symbol: vyk_gui_main"},
      {"damaged library", {}, "bin", 1, "", LIBRARY_BROKEN, "libvyk_gui.so: file too short"},
      {"Tk present", {TK_NEEDING_GUI, TK_STUB}, "bin", 7, "desktop with tk 1\n", "", ""},
      {"Tk missing", {TK_NEEDING_GUI}, "bin", 1, "", TK_MISSING, ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    fs::create_directories(dir / "bin");
    const fs::path vyk = bare_copy(dir / "bin");
    fs::create_directories(dir / c.place);
    // No libraries listed means a damaged one: 13 bytes of text, shorter than an ELF header, which
    // is why the loader answers "file too short".
    if (c.libs.empty()) fileio::write_file_atomic(dir / c.place / "libvyk_gui.so", "not a library");
    for (const char* lib : c.libs) {
      const fs::path from(lib);
      fs::copy_file(from, dir / c.place / from.filename());
    }
    // The working directory is the parent of bin, so a library searched for relative to the
    // working directory would not be found in either place.
    spawn::Result r = spawn::run({vyk.string(), "论文.docx"}, dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    if (c.err_start.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.err.rfind(c.err_start, 0), 0u) << r.err;
      EXPECT_NE(r.err.find(c.err_has), std::string::npos) << r.err;
    }
  }
}

// Installs the build into an empty prefix and runs the result from an unrelated directory, so the
// paths it reports must come from the program's own location.
TEST(Program, InstalledCopyFindsItsTemplatesFromAnotherDirectory) {
  testsupport::TempDir prefix, elsewhere;
  spawn::Result install =
      spawn::run({VYK_CMAKE, "--install", VYK_BUILD_DIR, "--prefix", prefix.path().string()}, elsewhere.path());
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  const fs::path vyk = prefix / "bin" / "vyk";
  ASSERT_TRUE(fs::is_regular_file(vyk));
  const std::string json_out = (elsewhere / "self.json").string();
  spawn::Result r = spawn::run({vyk.string(), "selfcheck", "--json-out", json_out}, elsewhere.path(), C_LOCALE);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json p = Json::parse(r.out);
  // Standard output and the --json-out file must carry the same document.
  EXPECT_EQ(Json::parse(fileio::read_file(json_out)), p);
  EXPECT_EQ(p["executable"], vyk.string());
  // A process sees its working directory with symbolic links resolved, hence the canonical path.
  EXPECT_EQ(p["cwd"], fs::canonical(elsewhere.path()).string());
  EXPECT_EQ(p["docx_boot"]["templates_dir"], (prefix / "bin" / "docx" / "templates").string());
  EXPECT_EQ(p["docx_boot"]["patched"].size(), 5u);
  EXPECT_EQ(p["docx_boot"]["reasons"], Json::array());
  EXPECT_TRUE(p["docx_boot"]["templates_ok"].is_number_integer());
  EXPECT_EQ(p["docx_templates_ok"], true);
  EXPECT_EQ(p["header_create"], "ok");
  EXPECT_EQ(p["missing_assets"], Json::array()) << "every resource is installed";
  for (const char* name : {"icon.icns", "cacert.pem", "student_background.png", "seal_student.png"})
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / "vyk_app" / "assets" / name)) << name;
  EXPECT_NE(fileio::read_file(prefix / "bin" / "vyk_app" / "assets" / "cacert.pem").find("-----BEGIN CERTIFICATE-----"),
            std::string::npos);
}

TEST(Program, SelfcheckInTheBuildTreeReportsTemplatesAndEngines) {
  testsupport::TempDir elsewhere;
  spawn::Result r = spawn::run({VYK_EXE, "selfcheck"}, elsewhere.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const Json p = Json::parse(r.out);
  EXPECT_EQ(p["docx_boot"]["templates_dir"], (fs::path(VYK_BUILD_DIR) / "docx" / "templates").string());
  EXPECT_EQ(p["docx_templates_ok"], true);
  EXPECT_EQ(p["header_create"], "ok");
  EXPECT_EQ(p["missing_assets"], Json::array()) << "the build made every resource";
  // Whether the engines are usable depends on the machine. The test asks verify_engines itself and
  // expects the program to reach the same verdict, so it holds either way; selfcheck ends with
  // status 0 in both cases.
  bool all_engines = true;
  try {
    engine::verify_engines(engine::builtin_engines());
  } catch (const std::exception&) {
    all_engines = false;
  }
  EXPECT_EQ(p["engine_import"] == "ok", all_engines) << p["engine_import"];
}

TEST(Program, SelfcheckOfACopyWithoutTemplatesSaysWhy) {
  testsupport::TempDir dir, elsewhere;
  // bare_copy is not used here because it would bring the templates along.
  fs::copy_file(VYK_EXE, dir / "vyk");
  spawn::Result r = spawn::run({(dir / "vyk").string(), "selfcheck"}, elsewhere.path());
  // Failed checks do not change the exit status; they are reported only in the JSON.
  ASSERT_EQ(r.status, 0) << r.err;
  const Json p = Json::parse(r.out);
  EXPECT_EQ(p["docx_templates_ok"], false);
  EXPECT_EQ(p["missing_assets"].size(), 11u) << "a bare copy has no resources";
  EXPECT_EQ(p["docx_boot"]["templates_dir"], "");
  EXPECT_EQ(p["docx_boot"]["reasons"].at(0).get<std::string>().rfind("未在候选目录下找到 docx/templates", 0), 0u);
  // The failed header creation is reported as text that names the exception type.
  EXPECT_NE(p["header_create"].get<std::string>().find("fileio::FileError"), std::string::npos);
}

TEST(Program, CheckReportAsAWordDocumentOpensInLibreOffice) {
  testsupport::TempDir dir, pdf;
  spawn::Result r = spawn::run({VYK_EXE, "check", example("thesis.docx")}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path report = dir / "体检报告.docx";
  engine::md_to_docx(Json::parse(r.out)["report"].get<std::string>(), report.string());
  // The skip comes after the check and the conversion to docx, so those steps are still tested
  // where LibreOffice is absent.
  if (!testsupport::libreoffice_convert({report}, "pdf", pdf.path())) GTEST_SKIP() << "LibreOffice is not installed";
  EXPECT_TRUE(fs::is_regular_file(pdf / "体检报告.pdf"));
}

// Works on a copy of the example in a temporary directory, so even a fix that overwrote its input
// could not damage the bundled file.
TEST(Program, FixOfTheExampleWritesEveryResultAndKeepsTheInput) {
  try {
    engine::verify_engines(engine::builtin_engines());
  } catch (const std::exception& e) {
    GTEST_SKIP() << e.what();
  }
  testsupport::TempDir dir;
  const std::string input = (dir / "论文.docx").string();
  fs::copy_file(example("thesis.docx"), input);
  // Taken before either fix runs and compared after both, so it also covers the refused attempt to
  // write over the input.
  const std::string before = fileio::read_file(input);
  const std::string profile = (dir / "p.json").string(), out = (dir / "修正.docx").string();
  ASSERT_EQ(spawn::run({VYK_EXE, "profile", example("template.docx"), "--out", profile}, dir.path()).status, 0);

  spawn::Result same = spawn::run({VYK_EXE, "fix", input, "--out", input}, dir.path());
  EXPECT_EQ(same.status, 2);

  spawn::Result r = spawn::run({VYK_EXE, "fix", input, "--out", out, "--profile", profile}, dir.path(), C_LOCALE);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Json p = Json::parse(r.out);
  EXPECT_EQ(fileio::read_file(input), before);
  EXPECT_TRUE(fs::is_regular_file(out));
  // refs_out is an optional key. When it is present it names the final document; otherwise the
  // --out path does.
  EXPECT_EQ(p["final"], p.value("refs_out", out));
  EXPECT_FALSE(p["doc"].contains("error")) << p["doc"];
  EXPECT_TRUE(p["recheck"]["issues"].is_number_integer()) << p;
  EXPECT_FALSE(p["fix_log"].get<std::string>().empty());

  const std::string report = (dir / "修改报告.docx").string();
  engine::md_to_docx(p["fix_log"].get<std::string>(), report);
  std::vector<fs::path> written{out, report};
  if (p.contains("refs_out")) written.emplace_back(p["refs_out"].get<std::string>());
  testsupport::TempDir pdf;
  if (!testsupport::libreoffice_convert(written, "pdf", pdf.path())) GTEST_SKIP() << "LibreOffice is not installed";
  // Each PDF takes the stem of its source, and all land in one directory, so the written documents
  // need different stems.
  for (const auto& f : written)
    EXPECT_TRUE(fs::is_regular_file(pdf / (f.stem().string() + ".pdf"))) << f << " did not open in LibreOffice";
}

}  // namespace
