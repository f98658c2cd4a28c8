// fixture.h: an App over the recording fakes, in a scratch temporary directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>

#include "fakes.h"

namespace steps_test {

class StepsTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vyk_steps_test_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    app = std::make_unique<App>(ui, engine, AppEnv{dir.string(), "1.0", ""});
    app_ptr = app.get();
    app->finish_build();
    ui.run_all();
    ui.clear_events();
  }
  void TearDown() override {
    EXPECT_TRUE(wait_workers_done());
    ui.run_all();
    fs::remove_all(dir);
  }

  std::string make_file(const std::string& name, const std::string& body = "x") {
    const fs::path p = dir / name;
    std::ofstream(p) << body;
    return p.string();
  }
  void choose_thesis(const std::string& path) {
    ui.answers = {path};
    app->pick_input();
  }
  void choose_template(const std::string& path) {
    ui.answers = {path};
    app->pick_template();
  }
  /// Runs the current step to the end of its worker; the window's own posts of the
  /// start (running look, status) are run first and dropped from the events.
  void run_step_to_end() {
    app->run_step();
    ASSERT_TRUE(wait_workers_done());
  }
  bool has_debug(const std::string& entry) {
    const auto m = app->messages();
    return std::find(m.begin(), m.end(), entry) != m.end();
  }
  /// Whether one of the events starts with `prefix`.
  static bool matches_prefix(const std::vector<std::string>& events, const std::string& prefix) {
    for (const auto& e : events)
      if (e.rfind(prefix, 0) == 0) return true;
    return false;
  }

  fs::path dir;
  RecordingUi ui;
  App* app_ptr = nullptr;
  RecordingEngine engine{&app_ptr};
  std::unique_ptr<App> app;
};

}  // namespace steps_test
