// Steps the user stops before they run (the confirmation closed, a conversion cancelled),
// the conversion's own look, "清除" beside the loaded requirements, the change count a fix
// records, and the profiles earlier launches left in the temporary directory.
#include <condition_variable>

#include "fixture.h"

namespace steps_test {
namespace {

using Events = std::vector<std::string>;

// Runs the posts (the confirmation among them) until the step's worker has ended.
void run_while_working(RecordingUi& ui) {
  for (int i = 0; i < 1000 && App::live_workers() > 0; ++i)
    if (ui.run_one() == Events{"(none)"}) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool has_call(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

std::ptrdiff_t count_calls(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

// The confirmation's close button (or Escape) is not "放弃": nothing runs, the wizard
// stays at the step, the profile is neither set aside nor confirmed; the next press asks again.
TEST_F(StepsTest, ClosingTheConfirmationRunsNothingAndAsksAgainNextTime) {
  choose_thesis(make_file("论文.docx"));
  choose_template(make_file("模板.docx"));
  app->on_step_done(0, "profile");
  int asked = 0;
  ui.dialog = [&asked](const Json&) {
    ++asked;
    ConfirmAnswer a;
    a.closed = true;
    return a;
  };
  ui.run_all();
  ui.clear_events();
  app->run_step();
  run_while_working(ui);
  ASSERT_TRUE(wait_workers_done());
  ui.run_all();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(has_call(engine.calls(), "check:")) << "no check ran";
  EXPECT_FALSE(matches_prefix(ui.events(), "save-dialog:"));
  EXPECT_FALSE(matches_prefix(ui.events(), "error-box:"));
  EXPECT_TRUE(matches_prefix(ui.events(), "status:已关闭要求确认，本步未运行"));
  const Json s = app->dump();
  EXPECT_EQ(s["step_index"], 1);
  EXPECT_EQ(s["errored"], false);
  EXPECT_EQ(s["profile_abandoned"], false);
  EXPECT_EQ(s["profile_confirmed"], false);
  EXPECT_EQ(s["rules"], "学校模板");
  EXPECT_EQ(ui.view.next.state, "normal");

  ui.dialog = [&asked](const Json&) {
    ++asked;
    return ConfirmAnswer{true, {}};
  };
  app->run_step();
  run_while_working(ui);
  ASSERT_TRUE(wait_workers_done());
  ui.run_all();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(has_call(engine.calls(), "check:"));
  EXPECT_EQ(app->dump()["step_index"], 2);
}

// A legacy document says that it is being converted and offers its cancel; cancelled, the
// conversion is ended and the step stops without a box; finished, the step goes on and
// the status line says again what the step does.
TEST_F(StepsTest, AConversionShowsItselfAndItsCancelStopsTheStep) {
  const std::string thesis = make_file("论文.doc");
  choose_thesis(thesis);
  app->on_step_done(0, "profile");
  engine.on_will_convert = [](const std::string&) { return true; };
  std::mutex mu;
  std::condition_variable cv;
  bool stopped = false, started = false;
  engine.on_stop = [&] {
    std::lock_guard lock(mu);
    stopped = true;
    cv.notify_all();
  };
  engine.on_normalize = [&](const std::string& p) -> std::pair<std::string, std::string> {
    std::unique_lock lock(mu);
    started = true;
    cv.notify_all();
    cv.wait_for(lock, std::chrono::seconds(10), [&] { return stopped; });
    if (stopped) throw std::runtime_error("LibreOffice 转换失败：killed");
    return {p + "x", "note"};
  };
  ui.run_all();
  ui.clear_events();
  app->run_step();
  {
    std::unique_lock lock(mu);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return started; }));
  }
  ui.run_all();
  EXPECT_TRUE(matches_prefix(ui.events(), "status:正在转换…"));
  EXPECT_TRUE(matches_prefix(ui.events(), "conversion:1"));
  app->cancel_conversion();
  ASSERT_TRUE(wait_workers_done());
  ui.run_all();
  EXPECT_TRUE(has_call(engine.calls(), "stop-conversions"));
  EXPECT_FALSE(has_call(engine.calls(), "check:"));
  EXPECT_TRUE(matches_prefix(ui.events(), "conversion:0"));
  EXPECT_TRUE(matches_prefix(ui.events(), "status:已取消转换，本步未运行"));
  EXPECT_FALSE(matches_prefix(ui.events(), "error-box:"));
  EXPECT_EQ(app->dump()["step_index"], 1);
  EXPECT_EQ(app->dump()["errored"], false);

  // Not cancelled: the step runs on the converted copy.
  stopped = false;
  engine.on_normalize = [](const std::string& p) { return std::pair<std::string, std::string>{p + "x", "note"}; };
  ui.clear_events();
  app->run_step();
  ASSERT_TRUE(wait_workers_done());
  ui.run_all();
  EXPECT_TRUE(has_call(engine.calls(), "check:" + thesis + "x"));
  const Events ev = ui.events();
  const auto converting = std::find_if(ev.begin(), ev.end(), [](const std::string& e) { return e.starts_with("status:正在转换"); });
  ASSERT_NE(converting, ev.end());
  EXPECT_NE(std::find_if(converting, ev.end(), [](const std::string& e) { return e.starts_with("status:正在检查论文格式"); }),
            ev.end())
      << "the status line goes back to the step's own words";
  app->cancel_conversion();  // nothing under way: nothing to end
  EXPECT_EQ(count_calls(engine.calls(), "stop-conversions"), 1);
}

// "清除" drops the template with its profile: no later step extracts it again.
TEST_F(StepsTest, ClearingTheLoadedTemplateDropsItAndItsProfile) {
  choose_thesis(make_file("论文.docx"));
  choose_template(make_file("模板.docx"));
  run_step_to_end();  // step 1 extracts the template's profile
  ui.run_all();
  const std::string profile = app->profile_path();
  ASSERT_TRUE(fs::exists(profile));
  EXPECT_TRUE(ui.card.profile_shown);

  app->clear_profile();
  ui.run_all();
  EXPECT_FALSE(fs::exists(profile));
  EXPECT_EQ(app->template_path(), "");
  EXPECT_EQ(app->profile_path(), "");
  EXPECT_FALSE(ui.card.profile_shown);
  EXPECT_EQ(ui.card.tpl.label, "模板未选（可选）");
  EXPECT_EQ(app->dump()["step_index"], 0);
  EXPECT_EQ(app->dump()["rules"], "通用规范");

  const std::ptrdiff_t builds = count_calls(engine.calls(), "build:");
  app->on_step_done(0, "profile");
  run_step_to_end();
  ui.run_all();
  EXPECT_EQ(count_calls(engine.calls(), "build:"), builds) << "the check extracted nothing";
  const std::vector<std::string> calls = engine.calls();
  const auto check = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& c) { return c.starts_with("check:"); });
  ASSERT_NE(check, calls.rend());
  EXPECT_TRUE(check->ends_with("|")) << "checked by the generic rules: " << *check;
}

// The manual requirements cleared likewise: the next check follows the generic rules.
TEST_F(StepsTest, ClearingTheManualRequirementsDropsTheManualProfile) {
  app->mirror_input_mode("manual");
  const std::string manual = make_file("vyk_manual_profile_0123456789.json", R"({"manual": true})");
  app->set_profile_path(manual);
  choose_thesis(make_file("论文.docx"));
  app->clear_profile();
  ui.run_all();
  EXPECT_EQ(app->profile_path(), "");
  EXPECT_EQ(app->manual_profile_path(), "");
  EXPECT_EQ(app->dump()["manual_filled"], false);
  EXPECT_FALSE(fs::exists(manual)) << "the desktop's own profile file goes with it";
}

TEST_F(StepsTest, AFixRecordsHowManyChangesItsListStates) {
  choose_thesis(make_file("论文.docx"));
  app->on_step_done(0, "profile");
  app->on_step_done(1, "check");
  engine.fix_list = "# 标题样式套用报告\n\n## 逐条修改清单（共 4 条记录、9 处：标题 2 / 正文 2 / 页边距 0）";
  run_step_to_end();
  ui.run_all();
  ASSERT_TRUE(app->fix_out());
  EXPECT_EQ(app->fix_out()->changes, 9);
}

// Profiles of earlier launches go at start; the current launch's and other files stay.
TEST_F(StepsTest, ProfilesOfEarlierLaunchesAreRemovedAtStart) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(30);
  const std::vector<std::string> stale = {make_file("vyk_profile_0123456789.json"),
                                          make_file("vyk_manual_profile_abcdef0123.json"),
                                          make_file("vyk_manual_profile_autoload.json")};
  const std::vector<std::string> kept = {make_file("vyk_profile_notes.txt"), make_file("other_profile.json"),
                                         make_file("vyk_fix_error.log")};
  fs::create_directories(dir / "vyk_profile_dir.json");
  for (const auto& p : stale) fs::last_write_time(p, old);
  for (const auto& p : kept) fs::last_write_time(p, old);
  fs::last_write_time(dir / "vyk_profile_dir.json", old);

  RecordingUi ui2;
  App* ptr = nullptr;
  RecordingEngine engine2{&ptr};
  App later(ui2, engine2, AppEnv{dir.string(), "1.0", ""});
  ptr = &later;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // past the file system's clock tick
  const std::string fresh = make_file("vyk_profile_fedcba9876.json");  // written after this launch began
  later.finish_build();
  ui2.run_all();
  for (const auto& p : stale) EXPECT_FALSE(fs::exists(p)) << p;
  for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::is_directory(dir / "vyk_profile_dir.json"));
}

}  // namespace
}  // namespace steps_test
