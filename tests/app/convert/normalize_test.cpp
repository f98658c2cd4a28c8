// Which inputs pass through untouched and which count as legacy documents, the errors for a
// missing input and a missing converter, and the two content sniffers.
#include "app/convert/convert.h"

#include <gtest/gtest.h>

#include "docx_fixture.h"
#include "fake_files.h"

namespace fs = std::filesystem;
using namespace convert;
using convert_test::OLE2_BYTES;
using convert_test::read_bytes;
using convert_test::write_bytes;

namespace {

// No LibreOffice anywhere: a legacy input ends in the five-line message.
ConvertOptions no_converter(const fs::path& empty_bin) {
  // The only search path is a directory that is never created and the list of fixed install paths
  // is emptied, so a LibreOffice on the machine running the tests cannot turn the expected error
  // into a real conversion.
  ConvertOptions o;
  o.search_path = empty_bin.string();
  o.fixed_paths.clear();
  return o;
}

const char* const FIVE_LINES =
    "检测到旧格式文件（.doc / .wps），自动转换未成功。\n"
    "已尝试：LibreOffice（未安装）、本机 Word/WPS（转换结果异常，产物不是合法 .docx）。\n"
    "解决办法（任选其一）：\n"
    "① 安装免费的 LibreOffice（推荐，装好后本软件会自动转换）；\n"
    "② 用 Word 或 WPS 打开该文件，手动执行「另存为 → Word 文档(.docx)」后再用本软件处理。";

}  // namespace

// Each case writes its content under the given name and runs normalize_input on it. ZIP content
// passes under any name, and a .docx or .dotx name passes even with OLE2 bytes. Otherwise OLE2
// bytes or a legacy extension in either letter case make the input legacy, so "text.WPS" fails
// although it holds only "plain".
TEST(NormalizeInput, ContentThenExtensionDecidesWhatIsLegacy) {
  testsupport::TempDir dir;
  // A real package is needed here, because zip-inside.doc must be recognised by its content
  // against its name. The .src file is read back for its bytes only and is never itself an input.
  const std::string zip_bytes = read_bytes(testsupport::docx_with_body(dir / "zip.src", "<w:p/>"));
  const struct {
    const char* name;
    std::string content;
    bool legacy;
  } CASES[] = {
      {"upper.DOCX", zip_bytes, false},
      {"ole-inside.docx", OLE2_BYTES, false},  // the .docx name wins; the engine rejects it later
      {"zip-inside.doc", zip_bytes, false},    // a Word package is read as one, whatever its name
      {"zip-no-extension", zip_bytes, false},
      {"ole-inside.dotx", OLE2_BYTES, false},
      {"text.WPS", "plain", true},
      {"ole.txt", OLE2_BYTES, true},
      {"no-extension", OLE2_BYTES, true},
      {"paper.pdf", "%PDF-1.4", false},
      {"short.bin", std::string("\xD0\xCF\x11", 3), false},
      {"empty.doc.bak", "", false},
      {".doc", "text", false},  // only dots before the last one: no extension
      {"..doc", OLE2_BYTES, true},
      {"package.zip", zip_bytes, false},
  };
  const ConvertOptions options = no_converter(dir / "empty-bin");
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const fs::path p = dir / c.name;
    write_bytes(p, c.content);
    if (c.legacy) {
      try {
        // For a legacy input, returning normally is the failure: the call has to leave through
        // ConversionError.
        normalize_input(p.string(), options);
        ADD_FAILURE() << "expected the missing-converter error";
      } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), FIVE_LINES);
      }
    } else {
      const normalized_input r = normalize_input(p.string(), options);
      // An untouched input comes back as the same path text with an empty note.
      EXPECT_EQ(r.path, p.string());
      EXPECT_EQ(r.note, "");
    }
    // Checked on both branches: neither a pass-through nor a failed conversion may change the
    // user's file.
    EXPECT_EQ(read_bytes(p), c.content);
  }
  // Failed conversions must not leave a conversion directory registered either.
  EXPECT_TRUE(conv_dirs().empty());
}

TEST(NormalizeInput, PassThroughKeepsThePathTextAsGiven) {
  testsupport::TempDir dir;
  write_bytes(dir / "论文.docx", "x");
  fs::create_directory(dir / "sub");
  const fs::path before = fs::current_path();
  // The relative path resolves only from inside the temporary directory. The old working directory
  // is restored before the checks and before the temporary directory goes away.
  fs::current_path(dir.path());
  const normalized_input r = normalize_input("./sub/../论文.docx");
  fs::current_path(before);
  EXPECT_EQ(r.path, "./sub/../论文.docx");  // neither made absolute nor normalised
}

TEST(NormalizeInput, MissingInputsNameThePathAsGiven) {
  testsupport::TempDir dir;
  fs::create_directory(dir / "folder.docx");
  // Three ways to be missing: no such file, a directory with a .docx name, and an empty path,
  // whose message ends right after the colon.
  for (const std::string& path : {(dir / "absent.doc").string(), (dir / "folder.docx").string(), std::string()}) {
    SCOPED_TRACE(path);
    try {
      normalize_input(path);
      ADD_FAILURE() << "expected FileNotFoundError";
    } catch (const FileNotFoundError& e) {
      EXPECT_EQ(e.what(), "文件不存在：" + path);
    }
  }
}

TEST(Sniffers, Ole2SignatureAndDocxDirectory) {
  testsupport::TempDir dir;
  testsupport::docx_with_body(dir / "good.docx", "<w:p/>");
  // Near misses for the docx check: the part name differs from word/document.xml only in case
  // here, and only by a suffix in the next archive.
  testsupport::write_zip(dir / "case.docx", {{"Word/document.xml", "<x/>"}});
  testsupport::write_zip(dir / "other.zip", {{"word/document.xml.bak", "<x/>"}});
  write_bytes(dir / "ole.doc", OLE2_BYTES);
  // One byte short of the eight-byte OLE2 signature, so a partial match must not count.
  write_bytes(dir / "seven.bin", OLE2_BYTES.substr(0, 7));
  fs::create_directory(dir / "dir.docx");

  const struct {
    const char* name;
    bool ole2;
    bool docx;
  } CASES[] = {
      {"good.docx", false, true}, {"case.docx", false, false}, {"other.zip", false, false},
      {"ole.doc", true, false},   {"seven.bin", false, false}, {"dir.docx", false, false},
      {"missing", false, false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    // Both sniffers run on every entry, so a directory and a missing path must give false without
    // throwing.
    EXPECT_EQ(looks_like_ole2(dir / c.name), c.ole2);
    EXPECT_EQ(is_valid_docx(dir / c.name), c.docx);
  }
}
