// The profile harness: one profile file through every reader of profiles, the way a
// profile a student picked (or a desktop wrote) reaches the check, the fix and the older
// checker, against a small thesis that gives each requirement something to act on.
#include <minizip/zip.h>

#include <sstream>
#include <string>

#include "core/common/fileio.h"
#include "core/common/profile_file.h"
#include "core/doc/package/package.h"
#include "core/format_check/format_check.h"
#include "core/format_checker/report.h"
#include "core/format_profile/format_profile.h"
#include "core/headings_fix/change_report.h"
#include "core/headings_fix/headings_fix.h"
#include "harness.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

const char* const W_NS = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

std::string para(const std::string& text, const std::string& style = "") {
  const std::string ppr = style.empty() ? "" : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
  return "<w:p>" + ppr + "<w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"24\"/></w:rPr><w:t>" + text +
         "</w:t></w:r></w:p>";
}

// Headings of three levels, body text, a caption with its table, the structural pages,
// a reference list and margins: every part of a profile has a paragraph to apply to.
std::string thesis_document() {
  std::string body = para("摘要") + para("本文研究格式。") + para("关键词：格式；检查");
  body += para("第1章 绪论", "Heading1") + para("1.1 背景", "Heading2") + para("1.1.1 问题", "Heading3");
  body += para("正文内容,含半角标点。") + para("表1-1 结果");
  body += "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/><w:insideV w:val=\"single\"/></w:tblBorders></w:tblPr>"
          "<w:tr><w:tc><w:p><w:r><w:t>1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>2</w:t></w:r></w:p></w:tc></w:tr>"
          "<w:tr><w:tc><w:p><w:r><w:t>3</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>4</w:t></w:r></w:p></w:tc></w:tr>"
          "</w:tbl>";
  body += para("参考文献", "Heading1") + para("[1] 张三. 论文题目[J]. 学报, 2020, 3(2): 1-9.") + para("致谢", "Heading1");
  body += para("感谢导师。") + para("附录A 数据", "Heading1");
  body += "<w:sectPr><w:pgMar w:top=\"1440\" w:bottom=\"1440\" w:left=\"1800\" w:right=\"1800\"/></w:sectPr>";
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"") + W_NS +
         "\"><w:body>" + body + "</w:body></w:document>";
}

std::string thesis_styles() {
  std::string styles = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:styles xmlns:w=\"") +
                       W_NS + "\"><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>";
  for (int level = 1; level <= 3; ++level) {
    const std::string n = std::to_string(level);
    styles += "<w:style w:type=\"paragraph\" w:styleId=\"Heading" + n + "\"><w:name w:val=\"heading " + n +
              "\"/><w:pPr><w:outlineLvl w:val=\"" + std::to_string(level - 1) + "\"/></w:pPr></w:style>";
  }
  return styles + "</w:styles>";
}

// The thesis every profile is tried on, written once per scratch folder.
const fs::path& thesis(const fs::path& scratch) {
  static fs::path written;
  const fs::path path = scratch / "thesis.docx";
  if (written == path && fs::exists(path)) return written;
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  const std::pair<std::string, std::string> PARTS[] = {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/word/document.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
       "<Override PartName=\"/word/styles.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/></Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
       "Target=\"word/document.xml\"/></Relationships>"},
      {"word/_rels/document.xml.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
       "Target=\"styles.xml\"/></Relationships>"},
      {"word/document.xml", thesis_document()},
      {"word/styles.xml", thesis_styles()},
  };
  for (const auto& [name, text] : PARTS) {
    zip_fileinfo zi{};
    zipOpenNewFileInZip64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
    zipWriteInFileInZip(zf, text.data(), static_cast<unsigned>(text.size()));
    zipCloseFileInZip(zf);
  }
  zipClose(zf, nullptr);
  written = path;
  return written;
}

// Runs one reader; a profile it refuses for its shape ends it quietly, anything else
// leaves the harness.
template <class Step>
void tolerate_refusal(Step step) {
  try {
    step();
  } catch (const profile_file::ProfileError&) {
  }
}

}  // namespace

std::optional<std::string> profile_fault(std::string_view bytes, const fs::path& scratch) {
  const fs::path profile_path = scratch / "profile.json";
  const fs::path out = scratch / "fixed.docx";
  const fs::path& doc = thesis(scratch);
  std::error_code ec;
  fs::remove(out, ec);
  fileio::write_file_atomic(profile_path, bytes);

  Json profile;
  try {
    profile = profile_file::read(profile_path);
  } catch (const profile_file::ProfileError&) {
    return std::nullopt;  // refused with its reason: the one outcome a bad file may have
  }
  // The check, as `format-checker --profile` takes the file.
  tolerate_refusal([&] {
    const Json checked = format_checker::load_profile(profile_path.string());
    const auto d = format_checker::_diagnose(doc, checked);
    (void)format_checker::check_report(doc.string(), checked, d);
    (void)format_checker::check_json_result(doc.string(), checked, d);
  });
  // The fix, as `headings-fix --profile` takes it, with the report it prints.
  tolerate_refusal([&] {
    std::ostringstream skipped;
    const headings_fix::fix_result res = headings_fix::fix(doc, out, profile, {}, skipped);
    (void)headings_fix::_render(res.applied, res.low_conf, res.skipped_residue, res.sinfo, out.string(),
                                format_checker::collect_manual_items(out, profile));
    // The fixer's command line prints the summary when it can and leaves it out otherwise.
    try {
      if (format_checker::profile_present(profile)) (void)format_profile::profile_summary_block(profile);
    } catch (const std::exception&) {
    }
  });
  // The older checker, through its command line (it keeps its profile reading inside).
  {
    std::ostringstream o, e;
    (void)format_check::main({"format-check", doc.string(), profile_path.string()}, o, e);
  }
  if (!fs::exists(out)) return std::nullopt;
  try {
    (void)docx::load(out);
  } catch (const std::exception& e) {
    return std::string("the fixed copy does not load: ") + e.what();
  }
  return std::nullopt;
}

}  // namespace fuzz
