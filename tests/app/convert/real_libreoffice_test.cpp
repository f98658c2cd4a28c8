// A real LibreOffice: a .doc saved from the example thesis converts, the checker reads the
// result, the clean-up removes the conversion directory, and the .doc is unchanged.
#include "app/convert/convert.h"

#include <sstream>

#include <gtest/gtest.h>

#include "core/format_checker/report.h"
#include "docx_fixture.h"
#include "office.h"
#include "fake_files.h"

namespace fs = std::filesystem;

TEST(RealLibreOffice, LegacyThesisConvertsAndChecks) {
  if (!convert::find_soffice()) GTEST_SKIP() << "LibreOffice is not installed";
  testsupport::TempDir dir;
  fs::copy_file(testsupport::source_dir() / "examples" / "thesis.docx", dir / "论文.docx");
  ASSERT_TRUE(testsupport::libreoffice_convert({dir / "论文.docx"}, "doc", dir / "legacy"));
  const fs::path doc = dir / "legacy" / "论文.doc";
  ASSERT_TRUE(fs::exists(doc));
  ASSERT_TRUE(convert::looks_like_ole2(doc));
  const std::string before = convert_test::read_bytes(doc);

  const convert::normalized_input r = convert::normalize_input(doc.string());
  EXPECT_EQ(r.note, convert::LIBREOFFICE_NOTE);
  ASSERT_TRUE(convert::is_valid_docx(r.path));

  std::ostringstream out, err;
  EXPECT_EQ(format_checker::main({"format_checker", r.path}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("正文段落："), std::string::npos);

  const fs::path conv = fs::path(r.path).parent_path();
  convert::cleanup_conv_dirs();
  EXPECT_FALSE(fs::exists(conv));
  EXPECT_EQ(convert_test::read_bytes(doc), before);
}
