// report.cpp: the Markdown reference report: one block per entry with its tag,
// confidence, old and new text cut to a fixed number of characters, its warning, and
// what the copy holds of it: rewritten, left as it was in form, or left for a reason.
#include "core/ref_reformat/ref_reformat.h"

#include <string>
#include <vector>

#include "core/common/numbers.h"
#include "core/common/unicode.h"

namespace ref_reformat {

namespace {

constexpr std::size_t OLD_EXCERPT_CHARS = 60;
constexpr std::size_t NEW_EXCERPT_CHARS = 70;

const std::string TITLE = "# 参考文献重排报告（GB/T 7714）";
const std::string TAG_WARN = "⚠";
const std::string TAG_OK = "✅";
// The hint goes into the comment, never into the entry's text.
const std::string WARN_SUFFIX = "（已挂 Word 批注，提示文字不写入正文）";

std::string copy_line(const entry_outcome& o) {
  switch (o.kind) {
    case entry_outcome::InForm: return "   副本：已合规范，原样保留";
    case entry_outcome::Rewritten: return "   副本：已写入新文，挂 Word 批注";
    case entry_outcome::Left: break;
  }
  return "   副本：原样保留（" + o.reason + "），挂 Word 批注说明";
}

}  // namespace

std::string format_confidence(confidence conf) { return num::format_float(conf / 100.0); }

std::string _render(const std::vector<ref_result>& results, const std::vector<entry_outcome>& outcomes) {
  std::vector<std::string> lines = {TITLE, ""};
  for (std::size_t k = 0; k < results.size(); ++k) {
    const ref_result& r = results[k];
    const bool warned = r.warn && !r.warn->empty();
    const bool left = k < outcomes.size() && outcomes[k].kind == entry_outcome::Left;
    lines.push_back((warned || left ? TAG_WARN : TAG_OK) + " [" + num::format_int(r.num) + "] (置信度 " +
                    format_confidence(r.conf) + ")");
    lines.push_back("   原：" + uni::left(r.old_text, OLD_EXCERPT_CHARS));
    lines.push_back("   新：" + uni::left(r.new_text, NEW_EXCERPT_CHARS));
    if (warned) lines.push_back("   提示：" + *r.warn + WARN_SUFFIX);
    if (k < outcomes.size()) lines.push_back(copy_line(outcomes[k]));
    lines.push_back("");
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "\n";
    out += lines[i];
  }
  return out;
}

}  // namespace ref_reformat
