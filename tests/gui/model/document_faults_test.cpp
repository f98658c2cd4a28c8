// What the window says about a document it cannot use: refused picks by type, and the
// engines' faults of a document said in Chinese, naming the file and what to do.
#include "gui/model/document_faults.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace gui;

// The table mixes accepted and refused names for both pickers. An upper-case extension and a
// trailing space after it still pass for a thesis, while a name with no extension is refused. The
// same .dotx is refused as a thesis and accepted as a template, so the answer depends on the
// picker as well as the path.
TEST(RefusedType, EachPickerTakesWhatTheProgramReads) {
  const struct {
    const char* path;
    Picker picker;
    bool refused;
  } CASES[] = {
      {"/a/论文.docx", Picker::Thesis, false},  {"/a/论文.DOCX", Picker::Thesis, false},
      {"/a/论文.doc", Picker::Thesis, false},   {"/a/论文.wps", Picker::Thesis, false},
      {"/a/论文.docx ", Picker::Thesis, false}, {"/a/论文.txt", Picker::Thesis, true},
      {"/a/论文.dotx", Picker::Thesis, true},   {"/a/论文", Picker::Thesis, true},
      {"/a/模板.dotx", Picker::Template, false}, {"/a/模板.dot", Picker::Template, false},
      {"/a/模板.wps", Picker::Template, false},  {"/a/模板.pdf", Picker::Template, true},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(refused_type(c.path, c.picker).has_value(), c.refused);
  }
  // One message is compared in full, since the table checks only whether there is a refusal. It
  // names the file without its directory.
  EXPECT_EQ(*refused_type("/a/论文.txt", Picker::Thesis),
            "「论文.txt」不是 Word 文档，本软件只能处理 .docx、.doc 和 .wps 格式的论文。\n\n"
            "请选择论文的 Word 文件；其他格式的论文请先用 Word 或 WPS 打开，另存为 .docx 后再选择。");
}

TEST(DocumentFault, TheEnginesWordsBecomeWhatIsWrongAndWhatToDo) {
  // Each entry pairs a path with the words the message uses for that file, so a fault at the
  // second path must begin with 学校模板 instead of 论文. The converted copy's path is in neither entry;
  // it shares only its file name with the thesis and must still be reported as 论文「论文.docx」.
  const std::vector<NamedFile> files = {{"/home/u/论文.docx", "论文"}, {"/home/u/学校/模板.docx", "学校模板"}};
  const struct {
    const char* name;
    const char* technical;
    const char* starts;  // "" : no document fault
  } CASES[] = {
      {"not a package", "not a ZIP package: /home/u/论文.docx", "论文「论文.docx」不是有效的 .docx 文件"},
      {"truncated", "damaged central directory in /home/u/论文.docx", "论文「论文.docx」已损坏或不完整"},
      {"bad entry", "damaged entry (checksum or size mismatch) /home/u/论文.docx (word/document.xml)",
       "论文「论文.docx」已损坏或不完整"},
      {"password", "the document is password-protected: /home/u/论文.docx", "论文「论文.docx」设有打开密码"},
      {"OLE2 named .docx", "not a ZIP package (an OLE2 compound file): /home/u/论文.docx",
       "论文「论文.docx」的扩展名是 .docx，内容却不是 .docx"},
      {"no main part", "not a Word document (no word/document.xml): /home/u/论文.docx", "论文「论文.docx」里没有 Word 文档的正文"},
      {"strict", "unsupported document (... Strict Open XML is not supported): /home/u/论文.docx",
       "论文「论文.docx」是 Word 的「Strict Open XML」格式"},
      {"broken XML", "malformed XML: not well-formed at line 3 in word/document.xml of /home/u/论文.docx",
       "论文「论文.docx」已损坏或不完整"},
      {"the template named", "not a ZIP package: /home/u/学校/模板.docx", "学校模板「模板.docx」不是有效的 .docx 文件"},
      {"a converted copy is the thesis", "damaged entry /tmp/vyk_conv_1/论文.docx (word/styles.xml)", "论文「论文.docx」已损坏"},
      {"no document fault", "磁盘已满", ""},
      {"an engine's own failure", "std::bad_alloc", ""},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const auto got = document_fault(c.technical, files);
    // An empty prefix marks messages that are no fault of a document, such as a full disk or
    // std::bad_alloc. For these the function must return nothing instead of a guess.
    if (!*c.starts) {
      EXPECT_FALSE(got);
      continue;
    }
    // The result is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(got);
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix check. The rest of the wording may change without breaking the test.
    EXPECT_EQ(got->rfind(c.starts, 0), 0u) << *got;
    EXPECT_EQ(got->find("/home/u"), std::string::npos) << "the file by its name, not its path";
    EXPECT_NE(got->find("\n\n"), std::string::npos) << "what to do follows";
  }
}

}  // namespace

namespace {

// A package cut short reads as no ZIP package at all; its first bytes tell it apart.
TEST(DocumentFault, APackageCutShortIsDamagedNotForeign) {
  // The process id in the directory name keeps test processes running at the same time from
  // sharing files.
  const auto dir = std::filesystem::temp_directory_path() / ("vyk_faults_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto cut = dir / "cut.docx", text = dir / "text.docx";
  // The length 22 is the 21 visible and escaped characters plus the literal's closing NUL, so it
  // is exactly the size of the array and must change with the text. The stream is a temporary that
  // closes at the end of the statement, so the bytes are on disk before document_fault is called.
  std::ofstream(cut, std::ios::binary) << std::string("PK\x03\x04 and then nothing", 22);
  std::ofstream(text, std::ios::binary) << "plain text";
  // Both calls pass the same technical message apart from the path, so the differing answers can
  // come only from what the files hold.
  EXPECT_EQ(gui::document_fault("not a ZIP package: " + cut.string(), {{cut.string(), "论文"}})->rfind("论文「cut.docx」已损坏或不完整", 0), 0u);
  EXPECT_EQ(gui::document_fault("not a ZIP package: " + text.string(), {{text.string(), "论文"}})->rfind("论文「text.docx」不是有效的 .docx 文件", 0), 0u);
  std::filesystem::remove_all(dir);
}

}  // namespace
