// The first look at a picked document: a .docx is opened as a package, and what is wrong
// with it comes back in the engines' words for the window to say in Chinese.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/common/fileio.h"
#include "core/common/tempdir.h"
#include "gui/wrapper/wrapper_engine.h"

namespace {

namespace fs = std::filesystem;

TEST(ProbeDocument, SaysWhatIsWrongWithAPickedDocument) {
  const fs::path dir = fileio::make_temp_dir("vyk_probe_");
  const std::string thesis = fileio::read_file("examples/thesis.docx");
  auto file = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  };
  const std::string empty_zip("PK\x05\x06" + std::string(18, '\0'));
  const std::string ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(504, '\0'));
  const struct {
    const char* name;
    std::string path;
    const char* says;  // "" : nothing wrong at a first look
  } CASES[] = {
      {"a sound thesis", file("sound.docx", thesis), ""},
      {"a template named .dotx", file("school.dotx", thesis), ""},
      {"a legacy name is left to its conversion", file("old.doc", "anything"), ""},
      {"a text file named .docx", file("text.docx", "hello"), "not a ZIP package"},
      {"a truncated package", file("cut.docx", thesis.substr(0, thesis.size() / 2)), ""},
      {"a package without a document", file("empty.docx", empty_zip), "no word/document.xml"},
      {"an OLE2 file named .docx", file("locked.docx", ole2), "OLE2 compound file"},
      {"a file that is not there", (dir / "gone.docx").string(), "cannot open"},
  };
  gui::WrapperEngine engine;
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const std::string got = engine.probe_document(c.path);
    if (std::string_view(c.name) == "a truncated package") {
      EXPECT_FALSE(got.empty()) << "half a package is no package";
      continue;
    }
    if (!*c.says) EXPECT_EQ(got, "");
    else EXPECT_NE(got.find(c.says), std::string::npos) << got;
  }
  fs::remove_all(dir);
}

}  // namespace
