#include "core/common/fileio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "docx_fixture.h"

namespace fs = std::filesystem;

TEST(FileIo, AtomicWriteReplacesWholeFilesWithUsualPermissions) {
  testsupport::TempDir dir;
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
  EXPECT_THROW(fileio::write_file_atomic(dir / "missing" / "r.md", "x"), fileio::FileError);
  EXPECT_THROW(fileio::read_file(dir / "nope"), fileio::FileError);
}

TEST(FileIo, SameFileSeesThroughOtherSpellings) {
  testsupport::TempDir dir;
  fileio::write_file_atomic(dir / "a", "x");
  fs::create_directory(dir / "d");
  EXPECT_TRUE(fileio::same_file(dir / "a", dir / "d" / ".." / "a"));
  EXPECT_FALSE(fileio::same_file(dir / "a", dir / "b"));
}
