// fakes.h: a toolkit and an engine that record what the step code does with them. Posts
// from any thread queue up until the test runs them, one at a time, on its own thread
// (the window's thread of the App under test).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gui/model/app.h"
#include "gui/model/card.h"
#include "gui/model/wizard.h"

namespace steps_test {

using namespace gui;
namespace fs = std::filesystem;

/// The toolkit: every call is an event ("box:<title>|<text>", "status:<text>",
/// "progress:1", "running-step:1", "bar:<left>", "wizard", "card", "three-line:0",
/// "save-dialog:<proposed name>", "post"); posts wait in a queue. Save dialogs are cancelled.
class RecordingUi : public Ui {
 public:
  std::function<ConfirmAnswer(const Json&)> dialog = [](const Json&) { return ConfirmAnswer{}; };
  CardView card;
  wizard::View view{};

  void post(std::function<void()> fn) override {
    {
      std::lock_guard lock(mu_);
      queue_.push_back(std::move(fn));
      events_.push_back("post");
    }
    cv_.notify_all();
  }
  void show_box(BoxIcon icon, std::string_view title, std::string_view message) override {
    log(std::string(icon == BoxIcon::Error ? "error-box:" : "box:") + std::string(title) + "|" + std::string(message));
  }
  std::string ask_open_file(const OpenDialog&) override {
    std::lock_guard lock(mu_);
    if (answers.empty()) return "";
    std::string a = answers.front();
    answers.pop_front();
    return a;
  }
  void apply_wizard(const wizard::View& v) override {
    view = v;
    log("wizard");
  }
  void apply_bar(const wizard::BarView& v) override { log("bar:" + v.left); }
  void apply_status(const wizard::StatusText& s) override { log("status:" + s.text + "|" + s.colour); }
  void apply_card(const CardView& v) override {
    card = v;
    log("card");
  }
  void set_three_line(bool on) override { log(std::string("three-line:") + (on ? "1" : "0")); }
  void apply_progress(bool running) override { log(std::string("progress:") + (running ? "1" : "0")); }
  void show_running_step(int idx) override { log("running-step:" + std::to_string(idx)); }
  void show_conversion(bool on) override { log(std::string("conversion:") + (on ? "1" : "0")); }
  std::string ask_save_file(const SaveDialog& d) override {
    log("save-dialog:" + d.initial_file);
    return "";
  }
  ConfirmAnswer profile_confirm_dialog(const Json& profile) override {
    log("dialog");
    return dialog(profile);
  }

  std::deque<std::string> answers;

  /// Runs the oldest post; returns the events it caused. Empty queue: {"(none)"}.
  std::vector<std::string> run_one() {
    std::function<void()> fn;
    std::size_t from;
    {
      std::lock_guard lock(mu_);
      if (queue_.empty()) return {"(none)"};
      fn = std::move(queue_.front());
      queue_.pop_front();
      from = events_.size();
    }
    fn();
    std::lock_guard lock(mu_);
    return {events_.begin() + static_cast<std::ptrdiff_t>(from), events_.end()};
  }
  /// Runs posts until none is left, those they post included.
  void run_all() {
    while (pending() > 0) run_one();
  }
  std::size_t pending() {
    std::lock_guard lock(mu_);
    return queue_.size();
  }
  /// Waits (at most 10 s) until at least `n` posts are queued.
  bool wait_pending(std::size_t n) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return queue_.size() >= n; });
  }
  std::vector<std::string> events() {
    std::lock_guard lock(mu_);
    return events_;
  }
  void clear_events() {
    std::lock_guard lock(mu_);
    events_.clear();
  }

 private:
  void log(std::string e) {
    std::lock_guard lock(mu_);
    events_.push_back(std::move(e));
  }
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::string> events_;
};

/// The engine: each call is logged; behaviour per call through the hooks. By default
/// every call succeeds and writes the output files it names.
class RecordingEngine : public Engine {
 public:
  explicit RecordingEngine(const App* const* app) : app_(app) {}

  std::function<std::pair<std::string, std::string>(const std::string&)> on_normalize =
      [](const std::string& p) { return std::pair<std::string, std::string>{p, ""}; };
  std::function<std::string(const std::string&)> on_build = [](const std::string&) {
    return std::string(R"({"tables": {"threeLine": true}})");
  };
  std::function<std::string(const std::string&, const std::string&)> on_check = [](const std::string&,
                                                                                    const std::string&) {
    return std::string("# 检查报告\n- 问题 1");
  };
  std::function<std::string(const std::string&, const std::string&)> on_refs = [](const std::string&,
                                                                                   const std::string&) {
    return std::string("未检测到参考文献区。");
  };
  bool fix_writes_report = true;
  std::string fix_list = "# 修改清单";  // what the fix prints
  std::function<bool(const std::string&)> on_will_convert = [](const std::string&) { return false; };
  std::function<void()> on_stop = [] {};

  std::pair<std::string, std::string> normalize_input(const std::string& path) override {
    log("normalize:" + path);
    return on_normalize(path);
  }
  std::string run_build_profile(const std::string& template_path) override {
    log("build:" + template_path);
    return on_build(template_path);
  }
  std::string run_check(const std::string& docx, const std::string& profile) override {
    log("check:" + docx + "|" + profile);
    return on_check(docx, profile);
  }
  std::string run_fix_headings(const std::string& in, const std::string& out, const std::string& profile,
                               bool three_line, const std::string& report) override {
    log("fix:" + in + "|" + out + "|" + profile + "|" + (three_line ? "three-line" : "no-three-line") + "|" + report);
    std::ofstream(out) << "fixed";
    if (fix_writes_report) std::ofstream(report) << "report";
    return fix_list;
  }
  std::string run_reformat_refs(const std::string& in, const std::string& out) override {
    log("refs:" + in + "|" + out);
    return on_refs(in, out);
  }
  void md_to_docx(const std::string& markdown, const std::string& out) override {
    log("md:" + out);
    std::ofstream(out) << markdown;
  }
  void cleanup_conv_dirs() noexcept override {
    log(std::string("cleanup running=") + ((*app_)->running() ? "1" : "0"));
  }
  bool will_convert(const std::string& path) noexcept override { return on_will_convert(path); }
  void stop_conversions() noexcept override {
    log("stop-conversions");
    on_stop();
  }
  void drop_converted() noexcept override { log("drop-converted"); }

  std::vector<std::string> calls() {
    std::lock_guard lock(mu_);
    return calls_;
  }

 private:
  void log(std::string c) {
    std::lock_guard lock(mu_);
    calls_.push_back(std::move(c));
  }
  const App* const* app_;
  std::mutex mu_;
  std::vector<std::string> calls_;
};

/// Waits (at most 10 s) until no step worker is alive.
inline bool wait_workers_done() {
  for (int i = 0; i < 1000 && App::live_workers() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return App::live_workers() == 0;
}

}  // namespace steps_test
