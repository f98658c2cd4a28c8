// A centred picture line and its caption, fixed as whole packages: the pair that stands
// aligned (both indented alike) stays aligned, the picture's record is shown and judged by
// the audit on the picture's line, not on the caption that holds its comment.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/doc/records/records.h"
#include "core/doc/xml/names.h"
#include "fix_audit.h"
#include "pipeline_fixture.h"

namespace headings_fix {
namespace {

namespace fs = std::filesystem;
using namespace pipeline_fixture;

// Normal indents two characters, as most theses' body does.
const std::string STYLES =
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>)"
    R"(<w:pPr><w:spacing w:line="360" w:lineRule="auto"/><w:ind w:firstLineChars="200" w:firstLine="480"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>)"
    R"(<w:pPr><w:ind w:firstLineChars="0" w:firstLine="0"/><w:jc w:val="center"/><w:outlineLvl w:val="0"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr></w:style>)";

const std::string CENTRED = R"(<w:jc w:val="center"/>)";
const std::string NO_INDENT = R"(<w:ind w:firstLineChars="0" w:firstLine="0"/>)";

/// A picture line: an inline picture `cx` EMU wide (80 mm by default) and 50 mm high, its
/// paragraph properties `ppr`.
std::string picture_line(const std::string& ppr, const std::string& cx) {
  return "<w:p><w:pPr>" + ppr +
         R"(</w:pPr><w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx=")" + cx +
         R"(" cy="1800000"/><wp:docPr id="1" name="图片 1"/><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
         R"(<pic:pic><pic:nvPicPr><pic:cNvPr id="1" name="p"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="rIdImg"/></pic:blipFill>)"
         R"(<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx=")" + cx +
         R"(" cy="1800000"/></a:xfrm><a:prstGeom prst="rect"/></pic:spPr>)"
         R"(</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>)";
}

/// A chapter with a picture line and its caption below it.
fs::path thesis(const testsupport::TempDir& dir, const std::string& name, const std::string& picture_ppr,
                const std::string& caption_ppr, const std::string& cx = "2880000") {
  const std::string body = styled("第一章 绪论", "Heading1") + p("正文一段，介绍系统的结构。") + picture_line(picture_ppr, cx) +
                           p("图1-1 系统结构图", caption_ppr) + p("正文二段，说明各部分的作用。");
  return testsupport::docx_with_body(dir / (name + ".docx"), body, STYLES);
}

std::string first_line_of(const fs::path& path, std::size_t index) {
  const docx::LoadedDocx d = docx::load(path);
  const docx::StylesMap styles = docx::load_styles(path);
  const docx::PropDict eff = docx::effective_ppr(docx::paragraphs(d.root()).at(index), styles);
  return std::string(docx::prop(eff, "firstLineChars"));
}

std::string image_records(const fix_result& r) {
  std::string out;
  for (const auto* list : {&r.applied, &r.low_conf})
    for (const change_record& c : *list)
      if (c.kind == "image") out += c.new_ + ";";
  return out;
}

// The picture's first-line indent on a centred line moves it half that indent right; its
// caption, indented alike, moves with it. Taking the picture's indent alone would set it a
// character left of its caption.
TEST(PictureAndCaption, ACentredPairIndentedAlikeStaysAligned) {
  const Json figure_without_indent = js::parse(R"({"levels": {"figure": {"align": "center", "indent_type": "none"}}})");
  const struct {
    const char* name;
    std::string picture_ppr, caption_ppr;
    Json profile;
    const char* picture_indent, *caption_indent;  // firstLineChars after the fix, through their styles
    const char* records;
    std::string cx = "2880000";
  } CASES[] = {
      {"both indented by Normal", CENTRED, CENTRED, Json(), "200", "200", ""},
      {"both indented on their own", CENTRED + R"(<w:ind w:firstLineChars="200"/>)", CENTRED + R"(<w:ind w:firstLineChars="200"/>)",
       Json(), "200", "200", ""},
      {"the caption not indented", CENTRED, NO_INDENT + CENTRED, Json(), "0", "0", "段落格式归一化;"},
      {"the caption indented otherwise", CENTRED, CENTRED + R"(<w:ind w:firstLineChars="100"/>)", Json(), "0", "100",
       "段落格式归一化;"},
      {"the caption not centred", CENTRED, "", Json(), "0", "200", "段落格式归一化;"},
      {"the caption's indent taken by the fix", CENTRED, CENTRED, figure_without_indent, "0", "0", "段落格式归一化;"},
      // Scaled to the text's width, the picture has no room beside an indent.
      {"a picture as wide as the text", CENTRED, CENTRED, Json(), "0", "200", "超宽缩放 / 段落格式归一化;", "6000000"},
  };
  testsupport::TempDir dir;
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const fs::path src = thesis(dir, "pair", c.picture_ppr, c.caption_ppr, c.cx), out = dir / "pair_fixed.docx";
    std::ostringstream err;
    const fix_result r = fix(src, out, c.profile, {}, err);
    EXPECT_EQ(image_records(r), c.records) << err.str();
    EXPECT_EQ(first_line_of(out, 2), c.picture_indent);
    EXPECT_EQ(first_line_of(out, 3), c.caption_indent);
    EXPECT_EQ(image_records(fix(out, dir / "pair_again.docx", c.profile, {}, err)), "");
  }
}

// The picture record's comment sits on the picture's own line; the audit shows and judges
// that line, keeping the print's "#N Role [words]", "before:", "after:" and "comment:" lines.
TEST(PictureAndCaption, TheAuditShowsThePictureLineARecordChanged) {
  testsupport::TempDir dir;
  const std::string shifted = R"(<w:ind w:firstLineChars="200"/><w:jc w:val="left"/>)";
  const fs::path src = thesis(dir, "audit", shifted, NO_INDENT + CENTRED), out = dir / "audit_fixed.docx";
  std::ostringstream err;
  ASSERT_EQ(image_records(fix(src, out, Json(), {}, err)), "段落格式归一化;") << err.str();
  const testsupport::FixAudit audit = testsupport::audit_fix(src, out, Json());
  ASSERT_TRUE(audit.aligned);
  const auto line = std::find_if(audit.paras.begin(), audit.paras.end(), [](const auto& a) { return a.index == 2; });
  ASSERT_NE(line, audit.paras.end());
  EXPECT_TRUE(line->harms.empty()) << audit.describe_harms();
  EXPECT_EQ(line->comments, std::vector<std::string>{"图片处理：段落格式归一化"});
  ASSERT_EQ(line->pictures.size(), 1u);
  EXPECT_EQ(line->pictures[0].index, 2u);
  EXPECT_EQ(line->pictures[0].before.align, "left");
  EXPECT_EQ(line->pictures[0].after.align, "center");
  EXPECT_EQ(line->pictures[0].after.drawings, std::vector<std::string>{"inline 80.0x50.0mm"});
  const auto caption = std::find_if(audit.paras.begin(), audit.paras.end(), [](const auto& a) { return a.index == 3; });
  EXPECT_TRUE(caption == audit.paras.end() || caption->comments.empty()) << "the caption holds no comment";
  const std::string print = audit.describe_sample(100);
  EXPECT_NE(print.find("#2 Empty []\n    picture: #2\n    before: align left, first 200"), std::string::npos) << print;
  EXPECT_NE(print.find("    after:  align center, first 0"), std::string::npos) << print;
  EXPECT_NE(print.find("    comment: 图片处理：段落格式归一化"), std::string::npos) << print;
}

}  // namespace
}  // namespace headings_fix
