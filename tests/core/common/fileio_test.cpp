/*
 * Exercises the file helpers against a real file system, each test in its own temporary folder.
 * Whole-file writes, copies and appends are checked for their result, their permissions and the
 * absence of leftovers, and reads for their limit and for the kinds of file they refuse. Refusals
 * arrive as fileio::FileError, whose reason and full message are compared as text. Several tests
 * change state that belongs to the whole process, such as the umask or the working directory, and
 * put it back before they end.
 */
#include "core/common/fileio.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "docx_fixture.h"

namespace fs = std::filesystem;

TEST(FileIo, AtomicWriteReplacesWholeFilesWithUsualPermissions) {
  testsupport::TempDir dir;
  // With a mask of 022 a file asked for as 0666 ends as 0644, so the mode expected below does not
  // depend on the environment. The mask is process-wide, hence the restore before the first check.
  const mode_t old = umask(022);
  fileio::write_file_atomic(dir / "r.md", "first");
  fileio::write_file_atomic(dir / "r.md", "second");
  umask(old);
  EXPECT_EQ(fileio::read_file(dir / "r.md"), "second");
  struct stat st {};
  ASSERT_EQ(stat((dir / "r.md").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) { (void)e; ++files; }
  EXPECT_EQ(files, 1);  // no temporary file left behind
  // The parent folder is not created on demand: a missing one is an error.
  EXPECT_THROW(fileio::write_file_atomic(dir / "missing" / "r.md", "x"), fileio::FileError);
  EXPECT_THROW(fileio::read_file(dir / "nope"), fileio::FileError);
}

TEST(FileIo, SameFileSeesThroughOtherSpellings) {
  testsupport::TempDir dir;
  fileio::write_file_atomic(dir / "a", "x");
  fs::create_directory(dir / "d");
  // The folder d has to exist, because the system resolves "d/.." by walking through it.
  EXPECT_TRUE(fileio::same_file(dir / "a", dir / "d" / ".." / "a"));
  EXPECT_FALSE(fileio::same_file(dir / "a", dir / "b"));
}

// What stands at a destination decides whether a write may replace it: only nothing, or a
// regular file with no other name. Each refused one is left exactly as it was.
TEST(FileIo, EveryWriteRefusesADestinationThatIsNoRegularFileOfItsOwn) {
  // Every destination but /dev/null lives in this folder, so the checks at the end can look for
  // damage and for stray files in one place.
  testsupport::TempDir dir;
  fileio::write_file_atomic(dir / "victim", "keep");
  fs::create_symlink(dir / "victim", dir / "link");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  fs::create_hard_link(dir / "victim", dir / "second");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  // "second" is a regular file, yet victim and second share one inode with a link count of 2, and
  // that count is what rules it out.
  const struct { const char* name; fs::path dst; const char* reason; } CASES[] = {
      {"a link", dir / "link", "it is a symbolic link"},
      {"a dangling link", dir / "dangling", "it is a symbolic link"},
      {"a second name", dir / "second", "it is a hard link (the file has another name)"},
      {"a pipe", dir / "fifo", "it is not a regular file"},
      {"a device", "/dev/null", "it is not a regular file"},
      {"a folder", dir / "folder", "Is a directory"},
  };
  using Write = std::function<void(const fs::path&)>;
  // The copy reads from victim, which itself has two names; that is no obstacle, since only the
  // destination is judged.
  const std::pair<const char*, Write> WRITES[] = {
      {"write", [](const fs::path& p) { fileio::write_file_atomic(p, "new"); }},
      {"copy", [&](const fs::path& p) { fileio::copy_file_atomic(dir / "victim", p); }},
      {"append", [](const fs::path& p) { fileio::append_file_atomic(p, "new", 0600); }},
      {"temporary file", [](const fs::path& p) { (void)fileio::temp_beside(p); }},
  };
  for (const auto& c : CASES) {
    for (const auto& [how, write] : WRITES) {
      SCOPED_TRACE(std::string(c.name) + " / " + how);
      try {
        write(c.dst);
        // A non-fatal failure, so one wrong pair does not hide the others: 6 destinations times 4
        // writers give 24 pairs.
        ADD_FAILURE() << "written";
      } catch (const fileio::FileError& e) {
        EXPECT_EQ(e.reason, c.reason);
        // The message names the path the caller gave, not a link's target or a temporary file.
        EXPECT_EQ(std::string(e.what()), "cannot write " + c.dst.string() + ": " + c.reason);
      }
    }
  }
  // Both link and second lead to this content, so a write that went through either would show
  // here.
  EXPECT_EQ(fileio::read_file(dir / "victim"), "keep");
  EXPECT_TRUE(fs::is_symlink(dir / "link") && fs::is_symlink(dir / "dangling"));
  // Creating a file through the dangling link would have made its target appear.
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_EQ(fs::hard_link_count(dir / "victim"), 2u);
  EXPECT_EQ(fs::status(dir / "fifo").type(), fs::file_type::fifo);
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
  // The six are victim, link, dangling, second, fifo and folder; a seventh entry would be a
  // leftover.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 6) << "no temporary file left";
}

TEST(FileIo, AppendAddsToTheEndAndKeepsTheFilesPermissions) {
  testsupport::TempDir dir;
  const mode_t old = umask(022);
  fileio::append_file_atomic(dir / "log", "one\n", 0600);
  // The log exists by now with 0600, so the 0644 asked for here must have no effect.
  fileio::append_file_atomic(dir / "log", "two\n", 0644);
  fileio::write_file_atomic(dir / "kept", "a");
  // Mode 0640 differs both from the 0600 passed to the append and from the 0644 of a fresh write,
  // so only a kept mode can pass.
  fs::permissions(dir / "kept", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fileio::append_file_atomic(dir / "kept", "b", 0600);
  umask(old);
  EXPECT_EQ(fileio::read_file(dir / "log"), "one\ntwo\n");
  EXPECT_EQ(fs::status(dir / "log").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
      << "a new file takes the mode asked for; an existing one keeps its own";
  EXPECT_EQ(fileio::read_file(dir / "kept"), "ab");
  EXPECT_EQ(fs::status(dir / "kept").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(FileIo, BoundedReadRefusesALargerFile) {
  testsupport::TempDir dir;
  fileio::write_file_atomic(dir / "f", std::string(100, 'x'));
  // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
  EXPECT_EQ(fileio::read_file(dir / "f", 100).size(), 100u);
  try {
    (void)fileio::read_file(dir / "f", 99);
    ADD_FAILURE() << "read";
  } catch (const fileio::FileError& e) {
    EXPECT_EQ(e.reason, "larger than 99 bytes");
  }
}

TEST(FileIo, SameTargetSeesOneFileUnderEveryName) {
  testsupport::TempDir dir;
  fileio::write_file_atomic(dir / "a", "x");
  fs::create_symlink(dir / "a", dir / "link");
  fs::create_hard_link(dir / "a", dir / "hard");
  fs::create_directory(dir / "d");
  fs::create_directory_symlink(dir / "d", dir / "dlink");
  const fs::path cwd = fs::current_path();
  // The cases use relative paths, so the working directory moves into the folder. The loop below
  // uses only non-fatal checks, so the way back at the end is reached even when a case fails.
  fs::current_path(dir.path());
  // "d/new" is never created, so those cases cannot rest on the file's own identity; the folder
  // must be resolved first. For example, dlink leads to d, "dlink/.." is therefore the parent of
  // d, and "dlink/../d/new" comes out as "d/new".
  const struct { const char* name; fs::path a, b; bool same; } CASES[] = {
      {"a link", "a", "link", true},
      {"a hard link", "a", "hard", true},
      {"./", "./a", "a", true},
      {"a file still to be written, two spellings", "d/new", "dlink/../d/new", true},
      {"a file still to be written through a linked folder", "d/new", "dlink/new", true},
      {"two files", "a", "d/new", false},
      {"an empty path names none", "", "", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fileio::same_target(c.a, c.b), c.same);
  }
  fs::current_path(cwd);
}

// A reader given no regular file is told so at once: a pipe without a writer would block
// the open for ever, and a device may never end.
TEST(FileIo, ReadRefusesAPipeADeviceAndAFolderAtOnce) {
  testsupport::TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  // The 1 MiB limit passed below is not what stops /dev/zero: the expected reason is the kind of
  // file, not its size.
  const struct { const char* name; fs::path path; const char* reason; } CASES[] = {
      {"a pipe with no writer", dir / "fifo", "it is not a regular file"},
      {"a device without end", "/dev/zero", "it is not a regular file"},
      {"a folder", dir / "folder", "Is a directory"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    try {
      (void)fileio::read_file(c.path, 1u << 20);
      ADD_FAILURE() << "read";
    } catch (const fileio::FileError& e) {
      EXPECT_EQ(e.reason, c.reason);
      EXPECT_EQ(std::string(e.what()), "cannot open " + c.path.string() + ": " + c.reason);
    }
  }
}

// A run killed while it wrote leaves its temporary file; the next write of the same file
// removes it, and only temporary files of that file whose process is gone.
TEST(FileIo, AWriteRemovesTheTemporaryFilesAKilledRunLeftBesideItsFile) {
  testsupport::TempDir dir;
  // A process that has ended: its id names no process now.
  const pid_t gone = fork();
  // _exit ends the child without running the exit handlers or flushing the buffers it inherited
  // from the test program.
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  // Until it is reaped, an ended child still holds its process id, so the id counts as gone only
  // after this wait.
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), live = std::to_string(getppid());
  // A removable name is the target's name, ".vyk_tmp_", a process id, "_" and six characters, with
  // nothing after them. Each row that must stay breaks one part of that rule.
  const struct { std::string name; bool removed; } FILES[] = {
      {"r.json.vyk_tmp_" + dead + "_Ab3xYz", true},
      {"r.json.vyk_tmp_" + live + "_Ab3xYz", false},  // its process still runs
      {"r.json.vyk_tmp_Ab3xYz", false},                // no process id: nobody's to remove
      {"r.json.vyk_tmp_" + dead + "_Ab3xYz.keep", false},
      {"other.json.vyk_tmp_" + dead + "_Ab3xYz", false},  // another file's
      {"r.json", false},
  };
  for (const auto& f : FILES) fileio::write_file_atomic(dir / f.name, "left");
  // "Folder" has six letters like "Ab3xYz", so the name fits the pattern and only its being a
  // directory spares it. It is made after the loop, so the write below is the one that meets it.
  fs::create_directory(dir / ("r.json.vyk_tmp_" + dead + "_Folder"));
  fileio::write_file_atomic(dir / "r.json", "new");
  for (const auto& f : FILES) EXPECT_EQ(fs::exists(dir / f.name), !f.removed) << f.name;
  EXPECT_TRUE(fs::is_directory(dir / ("r.json.vyk_tmp_" + dead + "_Folder"))) << "only regular files go";
  EXPECT_EQ(fileio::read_file(dir / "r.json"), "new");
}

// A write the system refuses says the system's reason: a full disk, or a file larger than
// the process may write.
TEST(FileIo, AWriteThatTheSystemRefusesSaysWhy) {
  testsupport::TempDir dir;
  // The size limit applies to a whole process, and a lowered hard limit cannot be raised again
  // without privilege, so a child takes it on.
  const pid_t child = fork();
  if (child == 0) {
    // By default this signal kills the process that exceeds the limit; ignored, it lets the write
    // fail with EFBIG instead.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &small);
    try {
      fileio::write_file_atomic(dir / "big", std::string(100'000, 'x'));
      _exit(1);
    } catch (const fileio::FileError& e) {
      const bool says = e.reason == std::strerror(EFBIG) && std::string(e.what()).find(std::strerror(EFBIG)) != std::string::npos;
      // The exit status carries the verdict to the parent: 0 for the right reason and an empty
      // folder, 1 for a write that succeeded, 2 for a wrong reason or something left behind.
      _exit(says && !fs::exists(dir / "big") && fs::is_empty(dir.path()) ? 0 : 2);
    }
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  fs::create_directory(dir / "small");
  // Mounting needs privilege, so without it only this second half is skipped; the child's result
  // has been checked already. The 100,000 bytes cannot fit into 16 KiB.
  if (mount("tmpfs", (dir / "small").c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "no tmpfs to fill";
  try {
    fileio::write_file_atomic(dir / "small" / "big", std::string(100'000, 'x'));
    ADD_FAILURE() << "written";
  } catch (const fileio::FileError& e) {
    EXPECT_EQ(e.reason, "No space left on device");
  }
  EXPECT_TRUE(fs::is_empty(dir / "small")) << "no half file left";
  // A folder with something mounted on it cannot be removed, so this comes before the temporary
  // folder is cleaned up.
  umount((dir / "small").c_str());
}
