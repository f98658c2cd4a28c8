// The step runner and worker: the exact hand-back of each outcome, the refusals, the
// back action, and the running look's start and end.
#include <stdexcept>

#include "fixture.h"

namespace steps_test {
namespace {

using Events = std::vector<std::string>;

// Whether every token starts one of the events, in the order given.
bool matches(const Events& events, const Events& tokens) {
  // `at` only moves forward, so one event can't satisfy two tokens, and events between matches are
  // skipped. With events post, bar:x, post and tokens post, post, the first token takes index 0,
  // the second skips index 1 and takes index 2. An empty token list matches anything.
  std::size_t at = 0;
  for (const auto& tok : tokens) {
    while (at < events.size() && events[at].rfind(tok, 0) != 0) ++at;
    if (at == events.size()) return false;
    ++at;
  }
  return true;
}

std::string show(const Events& e) {
  std::string s;
  for (const auto& x : e) s += "[" + x + "] ";
  return s;
}

// One row of HandBackOrder: where the wizard stands, how the fakes are bent, and what the window
// must show afterwards.
struct OutcomeCase {
  const char* name;
  int step;                                  // the step the wizard is on
  // Runs once the wizard stands at `step` and before the queue is drained, so posts caused by a
  // template choice don't count as the step's own.
  std::function<void(StepsTest&, RecordingEngine&)> setup;
  std::vector<Events> closures;              // what each post after the start shows, in order
  std::vector<std::string> debug;            // entries the debug list must hold
  int step_after;
  std::string phase_after;
};

// The parameter is an index into outcome_cases(), not the case itself.
class OutcomeTest : public StepsTest, public ::testing::WithParamInterface<int> {};

const std::vector<OutcomeCase>& outcome_cases() {
  // Static, so the rows are built once and the reference each test takes into the vector stays
  // valid.
  static const std::vector<OutcomeCase> cases = {
      {"failing check", 1,
       [](StepsTest&, RecordingEngine& e) {
         e.on_check = [](const std::string&, const std::string&) -> std::string {
           throw std::runtime_error("文档损坏：第 3 段");
         };
       },
       {{"error-box:处理出错|文档损坏：第 3 段"}, {"post"}, {"status:未能完成，请查看提示"}, {"progress:0"}},
       {"[错误] 文档损坏：第 3 段"},
       1,
       "idle"},
      // The report's save dialog is cancelled: the window says the report waits unsaved.
      {"check", 1, [](StepsTest&, RecordingEngine&) {},
       {{"wizard", "bar:已完成", "wizard"}, {"post"}, {"status:已完成"}, {"status:检查完成，报告尚未保存"},
        {"progress:0", "wizard"}},
       {"# 检查报告\n- 问题 1"},
       2,
       "idle"},
      {"profile without template", 0, [](StepsTest&, RecordingEngine&) {},
       {{"box:无需提取学校要求|未选择学校模板"}, {"three-line:1", "card"}, {"bar:已完成", "wizard"}, {"post"},
        {"status:已完成"}, {"progress:0"}},
       {},
       1,
       "idle"},
      {"profile from a template", 0,
       [](StepsTest& t, RecordingEngine&) { t.choose_template(t.make_file("模板.docx")); },
       {{"three-line:1", "card"}, {"bar:已完成", "wizard"}, {"post"}, {"status:已完成"}, {"progress:0"}},
       {},
       1,
       "idle"},
      {"template giving no profile", 0,
       [](StepsTest& t, RecordingEngine& e) {
         t.choose_template(t.make_file("模板.docx"));
         // The text is valid JSON but no usable profile, so extraction fails without an exception
         // from the builder. The failure text is then expected twice in the debug list: once bare,
         // once behind the error prefix.
         e.on_build = [](const std::string&) { return std::string("null"); };
       },
       {{"error-box:处理出错|学校模板要求提取失败（模板可能无样式/批注）"}, {"post"}, {"status:未能完成"}, {"progress:0"}},
       {"学校模板要求提取失败（模板可能无样式/批注）", "[错误] 学校模板要求提取失败（模板可能无样式/批注）"},
       0,
       "idle"},
      {"fix", 2, [](StepsTest&, RecordingEngine&) {},
       {{"bar:已完成", "wizard"}, {"post"}, {"status:修正完成"}, {"progress:0"}},
       {"# 修改清单"},
       2,
       "fixed"},
      {"failing input conversion at the fix", 2,
       [](StepsTest&, RecordingEngine& e) {
         e.on_normalize = [](const std::string&) -> std::pair<std::string, std::string> {
           // An exception with empty text must still give an error box and a debug entry.
           // has_debug compares whole entries, so the entry must be exactly the prefix with its
           // trailing blank.
           throw std::runtime_error("");
         };
       },
       {{"error-box:一键修正失败"}, {"post"}, {"status:未能完成"}, {"progress:0"}},
       {"[错误] "},
       2,
       "idle"},
  };
  return cases;
}

TEST_P(OutcomeTest, HandBackOrder) {
  const OutcomeCase& c = outcome_cases()[GetParam()];
  SCOPED_TRACE(c.name);
  choose_thesis(make_file("论文.docx"));
  // Moves the wizard on without running a worker: for step 2 this reports step 0 as "profile" and
  // step 1 as "check".
  for (int i = 0; i < c.step; ++i) app->on_step_done(i, i == 0 ? "profile" : "check");
  c.setup(*this, engine);
  ui.run_all();
  ui.clear_events();

  app->run_step();
  // The two posts queued here are the progress and status ones run further down; the bar and the
  // running look are drawn directly, before run_step returns.
  EXPECT_TRUE(matches(ui.events(), {"post", "post", "bar:处理中…", "running-step:" + std::to_string(c.step)}))
      << show(ui.events());
  // Waits without running any post, so the whole hand-back is still queued and can be stepped
  // through one post at a time.
  ASSERT_TRUE(wait_workers_done());
  // The worker has removed its conversion directories while still running, then
  // cleared `running`; nothing it posted has run yet.
  const auto calls = engine.calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "cleanup running=1");
  EXPECT_FALSE(app->running());
  EXPECT_EQ(ui.run_one(), Events({"progress:1"}));
  EXPECT_TRUE(matches(ui.run_one(), {"status:正在"}));

  // Each run_one must yield the row's next entry, so the order across posts is strict, while
  // inside one post matches() tolerates extra events.
  for (std::size_t i = 0; i < c.closures.size(); ++i) {
    const Events got = ui.run_one();
    EXPECT_TRUE(matches(got, c.closures[i])) << "post " << i << ": " << show(got);
  }
  // An empty queue proves that the row lists every post; an additional one would fail here.
  EXPECT_EQ(ui.pending(), 0u);
  for (const auto& d : c.debug) EXPECT_TRUE(has_debug(d)) << d;
  EXPECT_EQ(app->dump()["step_index"], c.step_after);
  EXPECT_EQ(app->dump()["fix_phase"], c.phase_after);
  EXPECT_EQ(ui.view.next.state, "normal");
}

// The range gives 0 to 6, one index for each of the seven rows. A new row is not run until the
// upper bound grows, and a bound above the row count would index past the vector.
INSTANTIATE_TEST_SUITE_P(Outcomes, OutcomeTest, ::testing::Range(0, 7),
                         [](const auto& info) { return "case" + std::to_string(info.param); });

TEST_F(StepsTest, RefusalsChangeNothing) {
  const std::string thesis = make_file("论文.docx");
  // The path exists and has the right extension, yet it is a directory and must be refused like a
  // missing file.
  fs::create_directories(dir / "folder.docx");
  const struct {
    const char* name;
    std::string thesis;
    bool manual;
    int step;
    std::string box;
  } CASES[] = {
      {"no thesis", "", false, 0, "error-box:缺少输入|请先选择“待处理论文”。"},
      {"blank thesis", "   ", false, 1, "error-box:缺少输入|"},
      {"missing thesis", (dir / "gone.docx").string(), false, 2, "error-box:缺少输入|"},
      {"directory thesis", (dir / "folder.docx").string(), false, 1, "error-box:缺少输入|"},
      {"manual form unfilled at step 1", thesis, true, 0, "box:请先填写格式要求|您选择了「手动填写格式」"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    app->reset_wizard();
    app->mirror_input_mode(c.manual ? "manual" : "template");
    if (!c.thesis.empty()) choose_thesis(c.thesis);
    for (int i = 0; i < c.step; ++i) app->on_step_done(i, i == 0 ? "profile" : "check");
    ui.run_all();
    ui.clear_events();
    const Json before = app->dump();
    app->run_step();
    const Events ev = ui.events();
    // A single event means that the box is all that happened: nothing was posted and no running
    // look began.
    ASSERT_EQ(ev.size(), 1u) << show(ev);
    EXPECT_EQ(ev[0].rfind(c.box, 0), 0u) << ev[0];
    EXPECT_EQ(app->dump(), before);
    EXPECT_EQ(App::live_workers(), 0);
  }
}

TEST_F(StepsTest, ManualGuardOnlyAtTheFirstStepAndBlanksAreTrimmed) {
  app->mirror_input_mode("manual");
  choose_thesis("  " + make_file("论文.docx") + " ");
  // With step 0 reported done, the unfilled manual form no longer blocks the run.
  app->on_step_done(0, "profile");
  ui.run_all();
  run_step_to_end();
  ui.run_all();
  const std::vector<std::string> calls = engine.calls();
  const auto first = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("normalize:"); });
  ASSERT_NE(first, calls.end());
  EXPECT_EQ(*first, "normalize:" + (dir / "论文.docx").string());
  EXPECT_EQ(app->dump()["step_index"], 2);
}

TEST_F(StepsTest, SecondPressWhileRunningIsRefused) {
  choose_thesis(make_file("论文.docx"));
  app->on_step_done(0, "profile");
  std::mutex gate;
  // Must be locked before run_step, so that the worker blocks inside on_normalize and the second
  // press surely meets a running step.
  gate.lock();
  engine.on_normalize = [&gate](const std::string& p) {
    std::lock_guard hold(gate);
    return std::pair<std::string, std::string>{p, ""};
  };
  app->run_step();
  ui.clear_events();
  // Taken while the step runs, so it already holds the running state that the refused press and
  // go_prev must leave alone.
  const Json before = app->dump();
  app->run_step();
  EXPECT_EQ(ui.events(), Events({"box:正在处理|上一步还在处理中，请稍候…"}));
  app->go_prev();  // nothing while running
  EXPECT_EQ(app->dump(), before);
  EXPECT_EQ(App::live_workers(), 1);
  // Unlocked by the thread that locked it, as std::mutex requires, and before the wait, which
  // could not succeed with the worker still blocked. The checks above are EXPECTs: an ASSERT would
  // return with the gate still held.
  gate.unlock();
  ASSERT_TRUE(wait_workers_done());
  ui.run_all();
  EXPECT_FALSE(app->running());
}

// The school's requirements set aside in the confirmation: the window says that the
// generic rules follow, the card says so until they are taken up again, and the report's
// proposed name says which rules made it.
TEST_F(StepsTest, SettingTheTemplateAsideSaysTheGenericRulesFollow) {
  choose_thesis(make_file("论文.docx"));
  choose_template(make_file("模板.docx"));
  app->on_step_done(0, "profile");
  // A default answer is unconfirmed with `closed` unset, which sets the template aside; with
  // `closed` true the step would not run at all.
  ui.dialog = [](const Json&) { return ConfirmAnswer{}; };
  ui.run_all();
  ui.clear_events();
  app->run_step();
  // The worker waits for the confirmation, which runs on this (the window's) thread.
  for (int i = 0; i < 1000 && App::live_workers() > 0; ++i) {
    // Waiting for the worker first would deadlock, as it needs this thread to run the dialog. An
    // idle round sleeps 10 ms, so 1000 rounds give up after about ten seconds.
    if (ui.run_one() == Events{"(none)"}) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(wait_workers_done());
  ui.run_all();
  EXPECT_TRUE(matches(ui.events(), {"dialog", "status:已放弃模板要求，正在按通用规范检查论文…", "card",
                                    "save-dialog:论文_格式检查报告_通用规范.docx"}))
      << show(ui.events());
  EXPECT_EQ(ui.card.tpl.label, "已放弃模板要求，按通用规范处理");
  EXPECT_EQ(ui.card.tpl.dot, "!");
  EXPECT_EQ(app->dump()["rules"], "通用规范");

  app->go_prev();
  ui.run_all();
  EXPECT_EQ(ui.card.tpl.label, "模板已选择") << "back at the check, the template is asked for again";
  EXPECT_EQ(app->dump()["rules"], "学校模板");
}

TEST_F(StepsTest, GoPrev) {
  const struct {
    const char* name;
    // Also gives the current step, except that 3 stays on step 2 with the thesis fixed.
    int steps_done;  // profile, check, fix
    bool fail;       // the current step failed
    int step_after;
    std::string phase_after;
    bool redrawn;
  } CASES[] = {
      {"first step", 0, false, 0, "idle", false},
      {"check step back to profile", 1, true, 0, "idle", true},
      {"fix step back to check", 2, true, 1, "idle", true},
      {"fixed thesis: phase idle only", 3, false, 2, "idle", true},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    app->reset_wizard();
    if (c.steps_done > 0) app->on_step_done(0, "profile");
    if (c.steps_done > 1) app->on_step_done(1, "check");
    if (c.steps_done > 2) app->on_step_done(2, "fix");
    if (c.fail) app->on_step_error(c.steps_done, "check", "x");
    ui.run_all();
    ui.clear_events();
    app->go_prev();
    ui.run_all();
    const Json s = app->dump();
    EXPECT_EQ(s["step_index"], c.step_after);
    EXPECT_EQ(s["fix_phase"], c.phase_after);
    EXPECT_EQ(s["errored"], false);
    EXPECT_EQ(s["profile_abandoned"], false);
    // Compared with `redrawn` rather than just expected true, so the first-step row also checks
    // that going back there does not redraw this sequence.
    EXPECT_EQ(matches(ui.events(), {"bar:就绪", "wizard", "status:请按步骤操作|"}), c.redrawn) << show(ui.events());
  }
}

}  // namespace
}  // namespace steps_test
