// The LibreOffice conversion against a fake soffice script: how it is found, how it is
// called, what each kind of run gives, the time limit, and the conversion-directory clean-up.
#include "app/convert/convert.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "docx_fixture.h"
#include "fake_files.h"

namespace fs = std::filesystem;
using namespace convert;
using convert_test::OLE2_BYTES;
using convert_test::read_bytes;
using convert_test::write_bytes;
using convert_test::write_fake_soffice;

namespace {

// Runs the conversion with scripts in place of LibreOffice. The list of conversion directories is
// shared by the whole process, so it is emptied before and after each test; otherwise the tests
// that count its entries would see those of others.
class LibreOffice : public ::testing::Test {
 protected:
  void SetUp() override { cleanup_conv_dirs(); }
  void TearDown() override { cleanup_conv_dirs(); }

  // Options that find only the scripts of this test's bin directory.
  ConvertOptions fake_only(std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
    // Replaces the search path and drops the fixed places, so a LibreOffice installed on the
    // machine cannot be picked up. A test that leaves its script out would find no program at all.
    ConvertOptions o;
    o.search_path = bin().string();
    o.fixed_paths.clear();
    o.time_limit = limit;
    return o;
  }
  fs::path bin() const { return dir_ / "bin"; }
  fs::path legacy_input(const std::string& name = "论文.doc") const {
    write_bytes(dir_ / name, OLE2_BYTES);
    return dir_ / name;
  }
  // Returns the message of a failed conversion, or a fixed text when it succeeds, so that a
  // comparison with the expected message fails visibly. Exceptions of other types pass through and
  // fail the test.
  std::string message_of(const fs::path& input, const ConvertOptions& o) const {
    try {
      normalize_input(input.string(), o);
    } catch (const ConversionError& e) {
      return e.what();
    }
    return "(no error)";
  }

  testsupport::TempDir dir_;
};

// A file that cannot be opened gives an empty list, so a script that was not run shows up as a
// wrong count.
std::vector<std::string> lines_of(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Processes of a process group that are still alive (zombies do not count).
int live_members_of_group(pid_t pgid) {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc")) {
    // Entries that are no process, and processes that end during the listing, give no line here
    // and are skipped.
    std::ifstream stat(e.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The program's name stands in parentheses and may itself hold blanks or a closing
    // parenthesis, so the last one ends it. From "42 (a) b) S 1 42" the rest is "S 1 42": state S,
    // parent 1, group 42.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    long ppid = 0, pgrp = 0;
    rest >> state >> ppid >> pgrp;
    if (pgrp == pgid && state != 'Z') ++n;
  }
  return n;
}

}  // namespace

TEST_F(LibreOffice, SuccessReturnsTheDocxOfItsConversionDirectoryAndLeavesTheInput) {
  const fs::path fixture = testsupport::docx_with_body(dir_ / "fixture.docx", "<w:p/>");
  // The script records its arguments one to a line, then copies a real document into the output
  // directory. The shell expansions cut the input to its last path component and drop the
  // extension, so "-论文.doc" becomes "-论文.docx". The noise on standard error must not turn a
  // successful run into a failure.
  write_fake_soffice(bin(), "printf '%s\\n' \"$@\" > '" + (dir_ / "args").string() +
                                "'\nbase=${input##*/}; cp '" + fixture.string() +
                                "' \"$outdir/${base%.*}.docx\"\necho 'noise' >&2");
  // A relative name that starts with "-" must reach LibreOffice as a path, not an option.
  write_bytes(dir_ / "-论文.doc", OLE2_BYTES);
  const fs::path before = fs::current_path();
  // The relative name resolves only from the test's folder. The working directory belongs to the
  // whole process, so it is put back right after the call.
  fs::current_path(dir_.path());
  const normalized_input r = normalize_input("-论文.doc", fake_only());
  fs::current_path(before);

  EXPECT_EQ(r.note, "已自动将旧格式转换为 .docx 后处理（LibreOffice，原文件未改动）");
  ASSERT_EQ(conv_dirs().size(), 1u);
  const fs::path conv = conv_dirs()[0];
  EXPECT_EQ(conv.filename().string().rfind("vyk_conv_", 0), 0u);
  EXPECT_EQ(fs::path(r.path), conv / "-论文.docx");
  EXPECT_TRUE(is_valid_docx(r.path));
  EXPECT_EQ(read_bytes(dir_ / "-论文.doc"), OLE2_BYTES);
  // Exactly mode 0700: the converted text is open to its owner and to no group or other user.
  EXPECT_EQ(fs::status(conv).permissions() & fs::perms::all, fs::perms::owner_all);

  const std::vector<std::string> args = lines_of(dir_ / "args");
  ASSERT_EQ(args.size(), 7u);
  // The user profile lies inside the conversion directory, so the run does not share one with
  // another LibreOffice and the profile goes when the directory is cleaned up.
  EXPECT_EQ(args[0], "-env:UserInstallation=file://" + (conv / ".profile").string());
  EXPECT_EQ(std::vector<std::string>(args.begin() + 1, args.begin() + 6),
            (std::vector<std::string>{"--headless", "--convert-to", "docx", "--outdir", conv.string()}));
  // The relative name arrives as an absolute path, so its leading hyphen can no longer be read as
  // an option.
  EXPECT_EQ(args[6], (dir_ / "-论文.doc").string());

  cleanup_conv_dirs();
  EXPECT_FALSE(fs::exists(conv));
  EXPECT_TRUE(conv_dirs().empty());
}

// A compound file under another name reaches LibreOffice, which picks its import filter
// by the name, as a copy named .doc in the conversion directory; the user's file stays.
TEST_F(LibreOffice, LegacyContentUnderAnotherNameIsHandedOverAsADocCopy) {
  const fs::path fixture = testsupport::docx_with_body(dir_ / "fixture.docx", "<w:p/>");
  write_fake_soffice(bin(), "printf '%s\\n' \"$input\" > '" + (dir_ / "input").string() +
                                "'\nbase=${input##*/}; cp '" + fixture.string() + "' \"$outdir/${base%.*}.docx\"");
  // One name with a different extension and one with none; both must become the same .doc name.
  for (const char* name : {"论文.txt", "论文"}) {
    SCOPED_TRACE(name);
    const fs::path input = legacy_input(name);
    const normalized_input r = normalize_input(input.string(), fake_only());
    ASSERT_EQ(conv_dirs().size(), 1u);
    const fs::path conv = conv_dirs()[0];
    // The copy lies in a folder of its own below the conversion directory, apart from the product.
    EXPECT_EQ(lines_of(dir_ / "input"), std::vector<std::string>{(conv / "in" / "论文.doc").string()});
    EXPECT_EQ(fs::path(r.path), conv / "论文.docx");
    EXPECT_EQ(read_bytes(input), OLE2_BYTES);
    // Empties the list inside the loop, since each round expects exactly one directory.
    cleanup_conv_dirs();
    fs::remove(input);
  }
}

TEST_F(LibreOffice, ProductIsFoundByListingInAnyLetterCase) {
  // The product's name has nothing to do with the input's and its extension is in capitals, so a
  // path computed from the input would miss it.
  write_fake_soffice(bin(), "printf 'PK' > \"$outdir/X.DOCX\"; echo 'warning: ignored' >&2");
  const normalized_input r = normalize_input(legacy_input().string(), fake_only());
  EXPECT_EQ(fs::path(r.path).filename(), "X.DOCX");
}

TEST_F(LibreOffice, FailedRunsGiveTheirMessagesAndStayRegisteredForCleanup) {
  // Each character takes three bytes in UTF-8, so the expected 600 characters are 1,800 bytes. A
  // cut at 600 bytes would leave only 200 of them.
  std::string long_text;
  for (int i = 0; i < 1000; ++i) long_text += "错";
  std::string first_600;
  for (int i = 0; i < 600; ++i) first_600 += "错";
  // The script's leading blanks in the long case must go before the cut, or fewer than 600
  // characters would remain. Standard output is used only when standard error is empty: blanks
  // alone still count as text there and are then trimmed to nothing. A name ending in .docx.tmp is
  // no product.
  const struct {
    const char* name;
    std::string body;
    std::string want;
  } CASES[] = {
      {"exit 0, no output", "exit 0", "LibreOffice 未生成 .docx 文件，请确认文件未损坏。"},
      {"exit 0, only another format", "touch \"$outdir/a.odt\" \"$outdir/a.docx.tmp\"",
       "LibreOffice 未生成 .docx 文件，请确认文件未损坏。"},
      {"long stderr cut to 600 code points", "printf '  " + long_text + "\\n' >&2; exit 1",
       "LibreOffice 转换失败：" + first_600},
      {"white-space stderr wins over stdout", "echo 'on stdout'; printf ' \\n\\t ' >&2; exit 1",
       "LibreOffice 转换失败："},
      {"empty stderr falls back to stdout", "printf '  only stdout \\n'; exit 2", "LibreOffice 转换失败：only stdout"},
      {"killed by a signal", "kill -9 $$", "LibreOffice 转换失败："},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    write_fake_soffice(bin(), c.body);
    EXPECT_EQ(message_of(legacy_input(), fake_only()), c.want);
    ASSERT_EQ(conv_dirs().size(), 1u);
    const fs::path conv = conv_dirs()[0];
    EXPECT_TRUE(fs::is_directory(conv));
    cleanup_conv_dirs();
    EXPECT_FALSE(fs::exists(conv));
  }
}

TEST_F(LibreOffice, TimeLimitKillsTheWholeProcessGroup) {
  const fs::path pid_file = dir_ / "pid";
  // The script writes down its own process number, which is also the number of its group if the
  // conversion started it as a group leader. One sleep runs in the background, so killing the
  // script alone would leave it alive.
  write_fake_soffice(bin(), "sleep 30 &\necho $$ > '" + pid_file.string() + "'\nsleep 30");
  const auto start = std::chrono::steady_clock::now();
  const std::string msg = message_of(legacy_input(), fake_only(std::chrono::seconds(2)));
  // The limit is 2 seconds and the sleeps last 30, so ending within 10 shows that the run was cut
  // short.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(msg.rfind("调用 LibreOffice 失败：", 0), 0u) << msg;
  EXPECT_GT(msg.size(), std::string("调用 LibreOffice 失败：").size());

  const std::string pid_text = read_bytes(pid_file);
  ASSERT_FALSE(pid_text.empty());
  const pid_t pgid = std::stoi(pid_text);
  int alive = -1;
  // Killed processes take a moment to disappear, so the group is polled up to 100 times with 20 ms
  // between, about 2 seconds. The starting value of -1 makes sure it is looked at once at least.
  for (int i = 0; i < 100 && alive != 0; ++i) {
    alive = live_members_of_group(pgid);
    if (alive) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(conv_dirs().size(), 1u);
}

TEST_F(LibreOffice, RunEndsWithTheProgramEvenWhenADescendantHoldsItsPipes) {
  const fs::path pid_file = dir_ / "pid";
  // The background sleep inherits the script's output pipes and holds them for 30 seconds. Waiting
  // for their end instead of the script's exit would break the 10-second bound below.
  write_fake_soffice(bin(), "echo $$ > '" + pid_file.string() + "'\nsleep 30 &\necho 'failed' >&2\nexit 3");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(message_of(legacy_input(), fake_only(std::chrono::seconds(20))), "LibreOffice 转换失败：failed");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // A negative number addresses the whole process group.
  kill(-std::stoi(read_bytes(pid_file)), SIGKILL);  // the left-over sleep
}

TEST_F(LibreOffice, ProgramThatCannotStartIsReported) {
  // A fixed place counts as a regular file without an execute test; starting it then fails.
  write_bytes(dir_ / "soffice-not-executable", "#!/bin/sh\n");
  ConvertOptions o = fake_only();
  o.fixed_paths = {dir_ / "soffice-not-executable"};
  EXPECT_EQ(find_soffice(o), dir_ / "soffice-not-executable");
  const std::string msg = message_of(legacy_input(), o);
  EXPECT_EQ(msg.rfind("调用 LibreOffice 失败：", 0), 0u) << msg;
}

TEST_F(LibreOffice, SearchTakesOnlyExecutableRegularFilesInOrder) {
  const fs::path early = dir_ / "early", late = dir_ / "late";
  fs::create_directories(early / "soffice");                            // a directory: skipped
  write_bytes(early / "libreoffice", "not executable");                 // no execute bit: skipped
  const fs::path libre = write_fake_soffice(late, "exit 0", "libreoffice");
  write_bytes(dir_ / "fixed", "");

  ConvertOptions o;
  // The leading and the doubled colon make empty entries, which must not upset the search or stop
  // it before the last folder.
  o.search_path = ":" + early.string() + "::" + late.string();
  o.fixed_paths = {dir_ / "missing", dir_ / "fixed"};
  EXPECT_EQ(find_soffice(o), libre);

  const fs::path soffice = write_fake_soffice(late, "exit 0");  // "soffice" is asked before "libreoffice"
  EXPECT_EQ(find_soffice(o), soffice);

  // With no usable program on the search path the fixed places are tried in order, and the missing
  // one is passed over.
  o.search_path = early.string();
  EXPECT_EQ(find_soffice(o), dir_ / "fixed");
  // Only the missing place is left, so the search ends without a result.
  o.fixed_paths.pop_back();
  EXPECT_EQ(find_soffice(o), std::nullopt);
}

TEST_F(LibreOffice, CleanupDropsDirectoriesThatAreAlreadyGone) {
  cleanup_conv_dirs();  // an empty registry: nothing happens
  write_fake_soffice(bin(), "exit 0");
  // These runs end without a product, so both fail, and each leaves its directory in the list.
  message_of(legacy_input("a.doc"), fake_only());
  message_of(legacy_input("b.wps"), fake_only());
  const std::vector<fs::path> dirs = conv_dirs();
  ASSERT_EQ(dirs.size(), 2u);
  // One directory disappears behind the list's back. The clean-up must still remove the other and
  // forget both.
  fs::remove_all(dirs[0]);
  cleanup_conv_dirs();
  EXPECT_TRUE(conv_dirs().empty());
  EXPECT_FALSE(fs::exists(dirs[1]));
  cleanup_conv_dirs();
  EXPECT_TRUE(conv_dirs().empty());
}
