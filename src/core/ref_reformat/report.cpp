// report.cpp: the Markdown reference report: one block per entry with its tag,
// confidence, old and new text cut to a fixed number of characters, and its warning.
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
const std::string WARN_SUFFIX = "（已挂 Word 批注，正文未写入该文字）";

}  // namespace

std::string format_confidence(confidence conf) { return num::format_float(conf / 100.0); }

std::string _render(const std::vector<ref_result>& results) {
  std::vector<std::string> lines = {TITLE, ""};
  for (const ref_result& r : results) {
    const bool warned = r.warn && !r.warn->empty();
    lines.push_back((warned ? TAG_WARN : TAG_OK) + " [" + num::format_int(r.num) + "] (置信度 " +
                    format_confidence(r.conf) + ")");
    lines.push_back("   原：" + uni::left(r.old_text, OLD_EXCERPT_CHARS));
    lines.push_back("   新：" + uni::left(r.new_text, NEW_EXCERPT_CHARS));
    if (warned) lines.push_back("   提示：" + *r.warn + WARN_SUFFIX);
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
