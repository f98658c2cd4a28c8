// assetpath.h: finds the resource files that ship with the program (icons, images, the
// certificate bundle) by name, whatever the installed layout, by probing a fixed list of
// places in a fixed order. Nothing is cached and nothing here fails.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace assetpath {

/// The resources every build must ship, in order.
extern const std::vector<std::string> REQUIRED_ASSETS;
/// Another edition's background image, which this edition must not ship.
extern const std::vector<std::string> FORBIDDEN_ASSETS;
/// Interface mock-up images kept out of the build.
extern const std::vector<std::string> MOCKUP_UPLOAD_NAMES;

/// The package directory: "vyk_app" beside the executable.
std::filesystem::path package_dir();
/// The package directory joined with "assets" (existing or not).
std::string asset_dir();
/// Run-time bases: the start path's directory, the executable's directory and the
/// working directory, absolute, in order, each once.
std::vector<std::string> _runtime_bases();
/// Absolute, normalised candidate paths of `name` in search order, each once.
std::vector<std::string> candidates(const std::string& name);
/// The first candidate that is an existing regular file.
std::optional<std::string> find_asset(const std::string& name);
/// Names of REQUIRED_ASSETS that find_asset does not find, in table order.
std::vector<std::string> missing_assets();

}  // namespace assetpath
