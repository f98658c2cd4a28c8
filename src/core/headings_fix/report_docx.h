// report_docx.h: the Word change report as a minimal .docx of seven parts: a bold title,
// the summary paragraphs, a paragraph holding one space, and a bordered table with a
// bold header row. Every part is assembled from fixed templates; no document is read.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace headings_fix {

/// Text made safe for a part: "&", "<", ">" escaped (in that order), characters that
/// XML 1.0 forbids dropped; quotes and everything else unchanged.
std::string _esc(std::string_view s);
/// One w:p with one run; `bold` and `size_half_points` (0: none) make its w:rPr.
std::string _para(std::string_view text, bool bold = false, int size_half_points = 0);
/// One table cell of width `width_twips` (dxa) holding one paragraph.
std::string _cell(std::string_view text, int width_twips, bool bold = false);

/// Writes the report at `path`: the folder chain is created, then the package is written
/// through a temporary file and renamed over `path`. Rows shorter than the columns get
/// empty cells, longer ones lose the extra values. Returns `path` as given. Throws
/// docx::PackageError or std::filesystem::filesystem_error when it cannot be written.
/// `version` is the build of the program that made it, named in the report's properties
/// (none named when it is empty); the program hands in its own.
std::filesystem::path write_change_report(const std::filesystem::path& path, std::string_view title,
                                          const std::vector<std::string>& summary,
                                          const std::vector<std::pair<std::string, int>>& columns,
                                          const std::vector<std::vector<std::string>>& rows,
                                          std::string_view version);

}  // namespace headings_fix
