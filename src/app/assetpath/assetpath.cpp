// assetpath.cpp: the candidate places and the lookup.
#include "app/assetpath/assetpath.h"

#include <algorithm>

#include "app/process/process.h"

namespace assetpath {

namespace fs = std::filesystem;

// Turns a bare file name into a list of absolute paths and returns the first one that is a regular
// file. candidates() builds that list from the package directory and then from each run-time base,
// so position in the list is priority. find_asset() walks it, and missing_assets() repeats that
// lookup for each required name.
const std::vector<std::string> REQUIRED_ASSETS = {
    "brand_mark.png", "icon.png",           "icon.ico",   "icon.icns",
    "qrcode.png",     "gz_qrcode.png",      "kf_qrcode.png", "miniapp_qrcode.png",
    "cacert.pem",     "student_background.png", "seal_student.png",
};
const std::vector<std::string> FORBIDDEN_ASSETS = {"advisor_background.png"};
const std::vector<std::string> MOCKUP_UPLOAD_NAMES = {"STUDENT_UI_REFERENCE.png", "STUDENT_FINAL_LAYOUT_PREVIEW.png",
                                                      "01_UI_MOCKUP_REFERENCE.png"};

// Keeps the first occurrence, so a repeated path never loses its earlier, higher priority. Empty
// paths are dropped.
static void add_once(std::vector<std::string>& list, const fs::path& p) {
  if (p.empty()) return;
  std::string s = p.string();
  if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(std::move(s));
}

fs::path package_dir() { return proc::executable_dir() / "vyk_app"; }

std::string asset_dir() { return (package_dir() / "assets").string(); }

std::vector<std::string> _runtime_bases() {
  std::vector<std::string> bases;
  if (!proc::args().empty() && !proc::args()[0].empty()) {
    // Made absolute before taking the parent: a bare program name without a directory would have
    // an empty parent.
    fs::path start = proc::absolute_normal(proc::args()[0]);
    if (!start.empty()) add_once(bases, start.parent_path());
  }
  if (fs::path exe = proc::executable_path(); !exe.empty()) add_once(bases, proc::absolute_normal(exe).parent_path());
  add_once(bases, proc::current_dir());
  return bases;
}

std::vector<std::string> candidates(const std::string& name) {
  std::vector<fs::path> raw;
  const fs::path pkg = package_dir();
  raw.push_back(pkg / "assets" / name);
  // With the executable in /opt/x this normalises to /opt/x/assets/name. If /opt/x is also a base,
  // the same path comes up again below and add_once drops it.
  raw.push_back(pkg / ".." / "assets" / name);
  for (const auto& base : _runtime_bases()) {
    raw.push_back(fs::path(base) / "assets" / name);
    raw.push_back(fs::path(base) / "vyk_app" / "assets" / name);
    raw.push_back(fs::path(base) / name);
  }
  std::vector<std::string> out;
  for (const auto& p : raw) add_once(out, proc::absolute_normal(p));
  return out;
}

std::optional<std::string> find_asset(const std::string& name) {
  for (const auto& c : candidates(name)) {
    std::error_code ec;
    // The error_code overload keeps an unreadable place from throwing; it counts as a miss and the
    // next candidate is tried.
    if (fs::is_regular_file(c, ec) && !ec) return c;
  }
  return std::nullopt;
}

std::vector<std::string> missing_assets() {
  std::vector<std::string> out;
  for (const auto& n : REQUIRED_ASSETS)
    if (!find_asset(n)) out.push_back(n);
  return out;
}

}  // namespace assetpath
