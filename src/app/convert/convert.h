// convert.h: the input normalisation that stands before every engine run on a document the
// user picked. A .docx passes through untouched; a legacy Word or WPS document (.doc, .wps,
// or any other name holding an OLE2 compound file) is converted to .docx by LibreOffice run
// headless into a conversion directory of its own. The user's file is never written.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace convert {

/// The input does not name an existing regular file. Message: "文件不存在：" + path.
struct FileNotFoundError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
/// A legacy document could not be converted; the message is meant for the user.
struct ConversionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A document path the engines can read, and a note (empty when the input passed through).
struct normalized_input {
  std::string path;
  std::string note;
};

/// Note of a LibreOffice conversion.
inline constexpr const char* LIBREOFFICE_NOTE = "已自动将旧格式转换为 .docx 后处理（LibreOffice，原文件未改动）";

/// Where LibreOffice is looked for and how long it may run.
struct ConvertOptions {
  std::chrono::milliseconds time_limit{std::chrono::seconds(240)};
  /// Program names looked up, in order, on the search path.
  std::vector<std::string> program_names{"soffice", "libreoffice"};
  /// Fixed places tested afterwards, in order (a regular file; execute permission untested).
  std::vector<std::filesystem::path> fixed_paths{"/usr/bin/libreoffice", "/usr/bin/soffice", "/snap/bin/libreoffice",
                                                 "/opt/libreoffice/program/soffice"};
  /// The search path; nullopt reads PATH at the time of the call.
  std::optional<std::string> search_path;
};

/// The path an engine can read for `path`. A document `needs_conversion` passes comes back
/// exactly as given, with no note.
/// Throws FileNotFoundError or ConversionError; the input file is never written.
normalized_input normalize_input(const std::string& path, const ConvertOptions& options = {});

/// Whether `normalize_input` converts the file: an OLE2 compound file under any name but
/// .docx or .dotx, or a file named .doc or .wps that is no Word package. Never fails (false
/// for no file).
bool needs_conversion(const std::string& path);

/// Whether the name ends in .doc, .wps or .dot (any letter case): a name LibreOffice reads
/// as a legacy document.
bool has_legacy_extension(const std::string& path);

/// Removes every conversion directory made so far, newest first. Never fails.
void cleanup_conv_dirs();

/// Takes `dir` off the list `cleanup_conv_dirs` empties: its owner removes it. Never fails.
void release_conv_dir(const std::filesystem::path& dir);

/// The conversion directories not yet cleaned up, oldest first.
std::vector<std::filesystem::path> conv_dirs();

/// The LibreOffice program as the search found it, or nullopt. Nothing is cached.
std::optional<std::filesystem::path> find_soffice(const ConvertOptions& options = {});

/// Whether the file opens with the eight bytes of the OLE2 signature. Never fails.
bool looks_like_ole2(const std::filesystem::path& path);

/// Whether the file is a ZIP archive with an entry named exactly "word/document.xml". Never fails.
bool is_valid_docx(const std::filesystem::path& path);

/// Converts `path` with the program `soffice` into a new conversion directory (registered
/// before the run, so a failed run is cleaned up too) and returns the .docx found there.
/// A file not named as a legacy document is handed over as a copy named .doc inside that
/// directory, since LibreOffice picks its import filter by the name. Throws ConversionError.
std::filesystem::path convert_doc_to_docx(const std::string& path, const std::filesystem::path& soffice,
                                          std::chrono::milliseconds time_limit);

/// Office automation (Word or WPS) as the route when no LibreOffice is found: Windows only.
/// Returns (document path, note), or nullopt where the route does not exist.
std::optional<std::pair<std::string, std::string>> convert_doc_via_ms_app(const std::string& path,
                                                                          const std::filesystem::path& workdir);

}  // namespace convert
