// profile_source.cpp: where a step's format profile comes from. A template's profile is
// built into "vyk_profile_<first 10 hex digits of SHA-1 of the trimmed path>.json" in the
// temporary directory, written to a private temporary file beside it and renamed into
// place, so no reader sees half a file and a link planted at the name is replaced, never
// followed. The confirmation of a template profile is asked on the window's thread while
// the worker waits.
#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

#include "core/common/fileio.h"
#include "core/common/sha1.h"
#include "core/common/unicode.h"
#include "gui/model/app.h"
#include "gui/model/results.h"
#include "gui/model/window_utils.h"
#include "gui/texts.h"

namespace gui {

namespace fs = std::filesystem;
namespace t = text;

std::optional<std::string> App::extract_profile(const std::string& src) {
  const auto [docx_path, note] = normalized(src);
  if (!note.empty()) debug(note);
  const std::string name = std::string(t::PROFILE_FILE_PREFIX) + digest::sha1_hex(src).substr(0, 10) +
                           std::string(t::PROFILE_FILE_SUFFIX);
  const std::string out = (fs::path(env_.temp_dir) / name).string();
  const std::string text = engine_.run_build_profile(docx_path);
  fileio::write_file_atomic(out, text);
  bool usable = false;
  try {
    usable = js::parse(text).is_object();
  } catch (const std::exception&) {
  }
  if (!usable) {
    set_profile_path("");
    return std::nullopt;
  }
  set_profile_path(out);
  profile_confirmed_ = false;
  profile_abandoned_ = false;
  ui_.post([this] { update_profile_box(); });
  return out;
}

void App::remove_stale_profiles() {
  const std::string in_use[] = {uni::strip(profile_path()), uni::strip(manual_profile_path())};
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(env_.temp_dir, ec)) {
    const std::string path = entry.path().string();
    if (!is_own_profile(path, env_.temp_dir)) continue;
    if (std::any_of(std::begin(in_use), std::end(in_use),
                    [&](const std::string& p) { return !p.empty() && fileio::same_file(p, path); }))
      continue;
    std::error_code time_ec;
    const fs::file_time_type written = fs::last_write_time(entry.path(), time_ec);
    if (!time_ec && written < launched_) remove_own_profile(path, env_.temp_dir);
  }
}

std::optional<std::string> App::ensure_profile_ready() {
  if (profile_abandoned_) return std::nullopt;
  const std::string p = uni::strip(profile_path());
  if (names_regular_file(p)) return p;
  const std::string tpl = uni::strip(template_path());
  if (names_regular_file(tpl)) return extract_profile(tpl);
  return std::nullopt;
}

ConfirmAnswer App::ask_profile_confirm(const Json& profile) {
  // Waiting here on the window's thread would wait for a post that only runs afterwards.
  if (std::this_thread::get_id() == window_thread_) {
    debug(std::string(t::DEBUG_CONFIRM_ON_MAIN));
    return {};
  }
  struct Exchange {
    std::mutex mu;
    std::condition_variable cv;
    bool answered = false;
    ConfirmAnswer answer;
  };
  auto ex = std::make_shared<Exchange>();
  ui_.post([this, ex, profile] {
    // Releases the worker on every path, after the answer is written.
    struct Release {
      Exchange& ex;
      ~Release() {
        {
          std::lock_guard lock(ex.mu);
          ex.answered = true;
        }
        ex.cv.notify_all();
      }
    } release{*ex};
    try {
      ex->answer = ui_.profile_confirm_dialog(profile);
    } catch (const std::exception& e) {
      ex->answer = {};
      debug(std::string(t::DEBUG_CONFIRM_FAILED) + e.what());
    } catch (...) {
      ex->answer = {};
      debug(std::string(t::DEBUG_CONFIRM_FAILED));
    }
  });
  std::unique_lock lock(ex->mu);
  ex->cv.wait(lock, [&] { return ex->answered; });
  return ex->answer;
}

}  // namespace gui
