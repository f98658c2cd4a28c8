/*
 * Keeps one JSON record under the home directory. The path is worked out afresh on each call, so a
 * changed HOME takes effect at once; loading and deleting swallow failures, while saving passes
 * them to the caller.
 */
#include "gui/model/manual_config.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/common/fileio.h"
#include "gui/model/window_utils.h"
#include "gui/texts.h"

namespace gui::manual {

namespace fs = std::filesystem;

std::string home_dir() {
  // An empty HOME counts as unset.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

std::string manual_config_path() {
  return (fs::path(home_dir()) / text::SETTINGS_DIR / text::MANUAL_CONFIG_FILE).string();
}

std::optional<Json> load_manual_config() {
  try {
    const std::string p = manual_config_path();
    if (!names_regular_file(p)) return std::nullopt;
    return js::read_file(p);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void delete_manual_config() noexcept {
  try {
    const std::string p = manual_config_path();
    std::error_code ec;
    // fs::remove would also take an empty directory, so the file type is checked first.
    if (names_regular_file(p)) fs::remove(p, ec);
  } catch (...) {
  }
}

void save_manual_config(const Json& values) {
  const fs::path p = manual_config_path();
  fs::create_directories(p.parent_path());
  Json record = Json::object();
  record["values"] = values;
  record["remember"] = true;
  fileio::write_file_atomic(p, js::dump_line(record));
}

}  // namespace gui::manual
