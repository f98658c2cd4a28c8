// Tests of the start-up template locator: where it finds the template directory, which
// readers it replaces, what it records when it cannot, and the readers' one-time read.
#include <gtest/gtest.h>

#include "app/boot/docx_boot.h"
#include "app/docmodel/templates.h"
#include "core/common/fileio.h"
#include "docx_fixture.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Each file holds its own name as an element, so "default-header.xml" contains
// "<default-header.xml/>" and a later read shows which file was served. A second call on the same
// directory adds to what is there.
void templates_in(const fs::path& dir, std::initializer_list<const char*> files) {
  fs::create_directories(dir);
  for (const char* f : files) fileio::write_file_atomic(dir / f, std::string("<") + f + "/>");
}
const std::initializer_list<const char*> ALL = {"default-header.xml", "default-footer.xml", "default-settings.xml",
                                                "default-styles.xml", "default-comments.xml"};

// The order of the members matters: `bases` is built from `dir`, and `locator` is built over
// `classes`, so both must come after what they use. The lambda reads `bases` through `this` when
// it is called, so a test can change the list after the locator exists.
struct BootTest : ::testing::Test {
  testsupport::TempDir dir;
  docmodel::PartClasses classes = docmodel::PartClasses::builtin();
  Strings bases{dir.path().string()};
  docx_boot::Locator locator{classes, [this] { return bases; }};
};

TEST_F(BootTest, TemplatesBesideTheExecutableReplaceAllFiveReaders) {
  templates_in(dir / "docx" / "templates", ALL);
  EXPECT_EQ(locator.apply(), 5);
  const Json report = locator.report();
  EXPECT_EQ(report["templates_dir"], (dir / "docx" / "templates").string());
  EXPECT_EQ(report["patched"], (Strings{"HeaderPart.default_template", "FooterPart.default_template",
                                        "SettingsPart.default_template", "StylesPart.default_template",
                                        "CommentsPart.default_template"}));
  EXPECT_EQ(report["reasons"], Strings{});
  // On success this entry is the length of the header template, here 21 characters; a failed read
  // puts an error text there instead.
  EXPECT_EQ(report["templates_ok"], std::string("<default-header.xml/>").size());
  EXPECT_EQ(report["program_dirs"], bases);
  EXPECT_EQ(classes.read("CommentsPart"), "<default-comments.xml/>");
}

TEST_F(BootTest, WhereTheSearchFindsADirectory) {
  // A directory counts only when it holds both the header and the footer template, hence the
  // refusal of the first case. Depth is counted with the templates directory included:
  // a/b/c/d/templates is level five and still found.
  const struct { const char* name; std::string sub; std::initializer_list<const char*> files; bool found; } CASES[] = {
      {"header only", "docx/templates", {"default-header.xml"}, false},
      {"five levels below by walk", "a/b/c/d/templates", {"default-header.xml", "default-footer.xml"}, true},
      {"six levels below is not reached", "a/b/c/d/e/templates", {"default-header.xml", "default-footer.xml"}, false},
      {"another parent than docx", "share/templates", {"default-header.xml", "default-footer.xml"}, true},
      {"wrong name", "share/template", {"default-header.xml", "default-footer.xml"}, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // A fresh base for each case, so that templates written for an earlier one cannot be found.
    testsupport::TempDir base;
    templates_in(base / c.sub, c.files);
    EXPECT_EQ(docx_boot::find_templates_dir({base.path().string()}), c.found ? (base / c.sub).string() : "");
  }
}

TEST_F(BootTest, FastPathOfEveryBaseComesBeforeAnyWalk) {
  testsupport::TempDir second;
  // The first base can match only by the walk, the second by the fixed docx/templates path. The
  // second wins although it is later in the list.
  templates_in(dir / "deep" / "templates", {"default-header.xml", "default-footer.xml"});
  templates_in(second / "docx" / "templates", {"default-header.xml", "default-footer.xml"});
  EXPECT_EQ(docx_boot::find_templates_dir({dir.path().string(), second.path().string()}),
            (second / "docx" / "templates").string());
}

TEST_F(BootTest, NotFoundChangesNothingAndSaysWhy) {
  EXPECT_EQ(locator.apply(), 0);
  EXPECT_EQ(locator.last().reasons, Strings{"未在候选目录下找到 docx/templates（候选：" + dir.path().string() + "）"});
  EXPECT_TRUE(locator.last().ok.is_null());
  bases.clear();
  EXPECT_EQ(locator.apply(""), 0) << "an empty base_dir runs again over the program directories";
  EXPECT_EQ(locator.last().reasons, Strings{"未在候选目录下找到 docx/templates（候选：(无)）"});
}

TEST_F(BootTest, SecondStartUpCallChangesNothingExplicitCallSearchesOnlyItsBase) {
  templates_in(dir / "docx" / "templates", {"default-header.xml", "default-footer.xml"});
  EXPECT_EQ(locator.apply(), 5);
  const auto reasons = locator.last().reasons;
  // The three files absent at the first call are added before the second, so the recorded reasons
  // are compared against a changed directory.
  templates_in(dir / "docx" / "templates", ALL);
  EXPECT_EQ(locator.apply(), 5);
  EXPECT_EQ(locator.last().reasons, reasons);

  testsupport::TempDir other;
  // `bases` still names a directory with all five templates, so a result of 0 shows that the
  // explicit base is searched instead of them, not in addition.
  EXPECT_EQ(locator.apply(other.path().string()), 0);
  EXPECT_EQ(locator.last().templates_dir, "");
  EXPECT_EQ(classes.read("HeaderPart"), "<default-header.xml/>") << "earlier readers stay in force";
}

TEST_F(BootTest, MissingTemplateFileFailsOnFirstUseOnly) {
  templates_in(dir / "docx" / "templates", {"default-header.xml", "default-footer.xml"});
  // The count is of readers replaced, not of files present: all five are installed with only two
  // files on disk, and the absence shows when the content is read.
  EXPECT_EQ(locator.apply(), 5);
  EXPECT_THROW(classes.read("StylesPart"), fileio::FileError);
}

TEST_F(BootTest, ClassWithoutItsReaderIsSkippedWithAReason) {
  docmodel::PartClasses partial = docmodel::PartClasses::builtin();
  // A null reader stands for a class without a default template; the other four are still
  // replaced.
  partial.set_reader("HeaderPart", nullptr);
  docx_boot::Locator l(partial, [this] { return bases; });
  templates_in(dir / "docx" / "templates", ALL);
  EXPECT_EQ(l.apply(), 4);
  EXPECT_EQ(l.last().reasons, Strings{"HeaderPart.default_template 不存在（docmodel 版本差异）"});
  // The header class has no reader to call, so the entry is an error text; `rfind` from position 0
  // tests only how it begins.
  EXPECT_EQ(l.report()["templates_ok"].get<std::string>().rfind("error: docmodel::TemplateError(", 0), 0u);
}

TEST(CachingReader, ReadsOnceAndServesTheSameBytes) {
  testsupport::TempDir dir;
  fileio::write_file_atomic(dir / "h.xml", "first");
  fileio::write_file_atomic(dir / "empty.xml", "");
  auto reader = docmodel::caching_file_reader(dir.path(), "h.xml");
  auto empty = docmodel::caching_file_reader(dir.path(), "empty.xml");
  // The file does not exist yet: making a reader neither opens it nor throws.
  auto missing = docmodel::caching_file_reader(dir.path(), "later.xml");
  EXPECT_EQ(reader(), "first");
  EXPECT_EQ(empty(), "");
  EXPECT_THROW(missing(), fileio::FileError);
  fileio::write_file_atomic(dir / "h.xml", "changed");
  // Empty content must count as already read; a cache that took "" for unread would go back to the
  // removed file and fail.
  fs::remove(dir / "empty.xml");
  fileio::write_file_atomic(dir / "later.xml", "now");
  EXPECT_EQ(reader(), "first");
  EXPECT_EQ(empty(), "");
  EXPECT_EQ(missing(), "now") << "a failed read leaves the cache empty";
}

}  // namespace
