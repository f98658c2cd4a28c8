// manual_config.h: the remembered manual configuration, "manual_profile.json" in the
// program's settings directory in the home directory: the manual form's last confirmed
// values, kept while the user ticks "记住此手动配置".
#pragma once

#include <optional>
#include <string>

#include "core/common/json.h"

namespace gui::manual {

/// HOME, else the account's home directory; "" when neither is known.
std::string home_dir();
/// <home>/.vyk/manual_profile.json. Touches no file.
std::string manual_config_path();

/// The JSON the file holds; nullopt when it is no regular file or cannot be read as
/// UTF-8 JSON (a byte-order mark included). Never throws.
std::optional<Json> load_manual_config();

/// Removes the file when it is a regular file; every failure is ignored.
void delete_manual_config() noexcept;

/// Writes {"values": values, "remember": true} on one line, creating the settings
/// directory; the file is replaced whole. Throws std::exception on failure.
void save_manual_config(const Json& values);

}  // namespace gui::manual
