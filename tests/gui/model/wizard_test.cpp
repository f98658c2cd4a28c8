// Every transition of the wizard through its reducer and the view drawn afterwards.
#include "gui/model/wizard.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace gui::wizard;
using gui::Rules;

// Drives the wizard as plain functions: a reducer takes a State and returns an Outcome with the
// next state, an optional status text and bar state, and a redraw flag; view then turns the state
// into captions, buttons and step looks. The table test chains the two, so a row fixes both what
// changes and what the user sees afterwards. The other tests take single parts: step colours,
// failure boxes, the first button's caption, the status bar and the step table. step_error takes
// the log path and help hint for its box from this context.
const FailureContext CTX{"/tmp/vyk_fix_error.log", "\n\n遇到问题？看帮助或关注公众号【客服】留言。"};

// Sets the four fields the transitions work on and leaves the rest of State at its defaults, with
// which step 1 is captioned "① 按通用规范继续".
State at(int step, std::string phase = "idle", bool running = false, bool errored = false) {
  State s;
  s.step_index = step;
  s.fix_phase = std::move(phase);
  s.running = running;
  s.errored = errored;
  return s;
}

TEST(Wizard, EveryTransitionRowThroughReducerAndView) {
  const struct {
    const char* name;
    State from;
    // Takes State by value, so go_prev, exported, reset and run_ended fit directly, while
    // start_step, step_done and step_error need a lambda to bind their further arguments.
    std::function<Outcome(State)> event;
    State to;
    // Empty means the status line is left alone, as after a refused go_prev or at the end of a
    // run. The bar works the same way but separately: exporting sets a status and no bar.
    std::optional<StatusText> status;
    std::optional<std::string> bar;
    // The view is compared even where this is false: after run_ended it already has both buttons
    // enabled, though no redraw is asked for.
    bool redraw;
    const char* counter;
    const char* next;
    // Follows the phase: "_run_step" while idle, "_export_fix" once fixed, and empty when saved,
    // where the button is disabled too.
    const char* next_command;
    const char* next_state;
    const char* back;
    // Off at step 1 and during a run, the two cases in which go_prev returns the state untouched.
    const char* back_state;
  } ROWS[] = {
      // A started step redraws at once: both buttons look off while it runs.
      {"next at step 1", at(0), [](State s) { return start_step(s, Rules::Generic); }, at(0, "idle", true),
       StatusText{"正在提取学校模板要求…", "#46586f"}, "running", true, "1 / 3", "① 按通用规范继续", "_run_step",
       "disabled", "上一步", "disabled"},
      {"next at step 2 after a failure", at(1, "idle", false, true), [](State s) { return start_step(s, Rules::Template); },
       at(1, "idle", true), StatusText{"正在检查论文格式…", "#46586f"}, "running", true, "2 / 3", "② 开始检查",
       "_run_step", "disabled", "上一步", "disabled"},
      {"next at step 3 by the generic rules", at(2), [](State s) { return start_step(s, Rules::Generic); },
       at(2, "idle", true), StatusText{"正在按通用规范修正论文…", "#46586f"}, "running", true, "3 / 3", "一键修正",
       "_run_step", "disabled", "上一步", "disabled"},
      {"step 1 done", at(0), [](State s) { return step_done(s, 0, "profile"); }, at(1),
       StatusText{"已完成", "#5f7d5c"}, "done", true, "2 / 3", "② 开始检查", "_run_step", "normal", "上一步", "normal"},
      {"step 2 done", at(1), [](State s) { return step_done(s, 1, "check"); }, at(2),
       StatusText{"已完成", "#5f7d5c"}, "done", true, "3 / 3", "一键修正", "_run_step", "normal", "上一步", "normal"},
      {"step 3 done", at(2), [](State s) { return step_done(s, 2, "fix"); }, at(2, "fixed"),
       StatusText{"修正完成，请点击「保存修正后论文」", "#5f7d5c"}, "done", true, "3 / 3", "保存修正后论文", "_export_fix",
       "normal", "上一步", "normal"},
      {"check failed", at(1), [](State s) { return step_error(s, "check", "boom", CTX); }, at(1, "idle", false, true),
       StatusText{"未能完成，请查看提示", "#a0402f"}, "error", true, "2 / 3", "② 开始检查", "_run_step", "normal",
       "上一步", "normal"},
      {"fix failed", at(2), [](State s) { return step_error(s, "fix", "boom", CTX); }, at(2, "idle", false, true),
       StatusText{"未能完成，请查看提示", "#a0402f"}, "error", true, "3 / 3", "一键修正", "_run_step", "normal", "上一步",
       "normal"},
      {"run ends", at(1, "idle", true), run_ended, at(1), std::nullopt, std::nullopt, false, "2 / 3", "② 开始检查",
       "_run_step", "normal", "上一步", "normal"},
      {"exported", at(2, "fixed"), exported, at(2, "saved"), StatusText{"已保存，可再处理一篇", "#5f7d5c"}, std::nullopt,
       true, "3 / 3", "完成", "", "disabled", "再处理一篇", "normal"},
      {"back from fixed", at(2, "fixed", false, true), go_prev, at(2), StatusText{"请按步骤操作", "#666666"}, "idle",
       true, "3 / 3", "一键修正", "_run_step", "normal", "上一步", "normal"},
      {"back from step 3", at(2, "idle", false, true), go_prev, at(1), StatusText{"请按步骤操作", "#666666"}, "idle",
       true, "2 / 3", "② 开始检查", "_run_step", "normal", "上一步", "normal"},
      {"back from step 2", at(1), go_prev, at(0), StatusText{"请按步骤操作", "#666666"}, "idle", true, "1 / 3",
       "① 按通用规范继续", "_run_step", "normal", "上一步", "disabled"},
      {"back at step 1 does nothing", at(0, "idle", false, true), go_prev, at(0, "idle", false, true), std::nullopt,
       std::nullopt, false, "1 / 3", "① 按通用规范继续", "_run_step", "normal", "上一步", "disabled"},
      {"back while running does nothing", at(2, "idle", true), go_prev, at(2, "idle", true), std::nullopt,
       std::nullopt, false, "3 / 3", "一键修正", "_run_step", "disabled", "上一步", "disabled"},
      {"again after saving", at(2, "saved"), reset, at(0), StatusText{"请按步骤操作", "#666666"}, "idle", true, "1 / 3",
       "① 按通用规范继续", "_run_step", "normal", "上一步", "disabled"},
  };
  for (const auto& r : ROWS) {
    SCOPED_TRACE(r.name);
    const Outcome o = r.event(r.from);
    EXPECT_EQ(o.state, r.to);
    EXPECT_EQ(o.status, r.status);
    EXPECT_EQ(o.bar, r.bar);
    EXPECT_EQ(o.redraw, r.redraw);
    const View v = view(o.state);
    EXPECT_EQ(v.counter, r.counter);
    EXPECT_EQ(v.next.caption, r.next);
    EXPECT_EQ(v.next.command, r.next_command);
    EXPECT_EQ(v.next.state, r.next_state);
    EXPECT_EQ(v.back.caption, r.back);
    EXPECT_EQ(v.back.state, r.back_state);
  }
}

TEST(Wizard, StepLooksFollowTheState) {
  auto looks = [](const State& s) {
    std::vector<Look> out;
    for (const StepView& sv : view(s).steps) out.push_back(sv.look);
    return out;
  };
  using L = Look;
  EXPECT_EQ(looks(at(0)), (std::vector<L>{L::Current, L::Pending, L::Pending}));
  // The error marks only the step at the index; the one before it counts as done by its position.
  EXPECT_EQ(looks(at(1, "idle", false, true)), (std::vector<L>{L::Done, L::Failed, L::Pending}));
  // The index stays at 2 once the last step is finished, so the phase has to mark that step done.
  EXPECT_EQ(looks(at(2, "fixed")), (std::vector<L>{L::Done, L::Done, L::Done}));
  EXPECT_EQ(looks(at(2, "saved")), (std::vector<L>{L::Done, L::Done, L::Done}));
  EXPECT_EQ(looks(at(2, "idle", false, true)), (std::vector<L>{L::Done, L::Done, L::Failed}));

  const View v = view(at(1, "idle", false, true));
  const StepView& done = v.steps[0];
  EXPECT_EQ(done.text, "✔");
  EXPECT_EQ(done.circle_fg, "#5f7d5c");
  EXPECT_EQ(done.ring, "#5f7d5c");
  EXPECT_EQ(done.line_bg, "#5f7d5c") << "a connector is OKC exactly below a done step";
  const StepView& failed = v.steps[1];
  EXPECT_EQ(failed.text, "✕");
  EXPECT_EQ(failed.circle_fg, "#a0402f");
  // Failure colours the circle but not the title, which stays dark, while a pending title is grey.
  EXPECT_EQ(failed.title_fg, "#222222");
  EXPECT_EQ(failed.line_bg, "#e3dccb");
  const StepView& pending = v.steps[2];
  EXPECT_EQ(pending.text, "3");
  EXPECT_EQ(pending.circle_fg, "#8b8378");
  EXPECT_EQ(pending.ring, "#c9c1ae");
  EXPECT_EQ(pending.title_fg, "#666666");
  EXPECT_FALSE(pending.line_bg) << "the last step has no connector";
  EXPECT_EQ(view(at(0)).steps[0].circle_fg, "#46586f");
  EXPECT_EQ(view(at(0)).steps[0].text, "1");
}

TEST(Wizard, FailureBoxes) {
  const Outcome check = step_error(at(1), "check", "文件无法读取：a [b] $c", CTX);
  ASSERT_TRUE(check.error_box);
  EXPECT_EQ(check.error_box->title, "处理出错");
  EXPECT_EQ(check.error_box->message, "文件无法读取：a [b] $c") << "the error text alone";

  // Starting from "fixed" shows that a failed fix drops the phase to idle, which takes the button
  // back from saving to fixing. The %s in the error must reach the box literally and not swallow
  // the log path.
  const Outcome fix = step_error(at(2, "fixed"), "fix", "损坏 %s", CTX);
  ASSERT_TRUE(fix.error_box);
  EXPECT_EQ(fix.state.fix_phase, "idle");
  EXPECT_EQ(fix.error_box->title, "一键修正失败");
  // Runs in order through the lead sentence, the error, the log path and the help hint, whose
  // leading newlines set it apart.
  EXPECT_EQ(fix.error_box->message,
            "一键修正未能完成，论文原文件未被改动。\n\n错误信息：\n损坏 %s\n\n完整报错已记录到：\n/tmp/vyk_fix_error.log\n\n"
            "请把这段信息与该日志文件发给客服，以便定位原因。\n\n遇到问题？看帮助或关注公众号【客服】留言。");
}

TEST(Wizard, StepOneCaptionFollowsTheFormatSource) {
  const struct {
    const char* mode;
    bool filled;
    // Ignored under "manual", just as filled is under "template". Blank text such as " \t" counts
    // as no template, and the unknown mode "other" behaves like "template".
    const char* tpl;
    const char* want;
  } CASES[] = {
      {"manual", true, "", "① 使用手动格式"},
      {"manual", false, "/t.docx", "① 填写格式要求"},
      {"template", false, "/t.docx", "① 提取模板要求"},
      {"template", true, "", "① 按通用规范继续"},
      {"template", false, " \t", "① 按通用规范继续"},
      {"other", false, "/t.docx", "① 提取模板要求"},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.want);
    State s;
    s.input_mode = c.mode;
    s.manual_filled = c.filled;
    s.template_path = c.tpl;
    EXPECT_EQ(step1_caption(s), c.want);
    EXPECT_EQ(view(s).next.caption, c.want);
  }
}

TEST(Wizard, StatusBarStates) {
  const struct {
    const char* state;
    // Replaces "正在处理" on the right while running, unless it is empty; "done" ignores it.
    const char* hint;
    BarView want;
  } CASES[] = {
      {"idle", "", {"#5f7d5c", "就绪 · Varnel v1.3.170 · 本机处理", "请按步骤操作"}},
      {"running", "", {"#46586f", "处理中…", "正在处理"}},
      {"running", "论文格式检查", {"#46586f", "处理中…", "论文格式检查"}},
      {"done", "ignored", {"#5f7d5c", "已完成", "可再处理一篇"}},
      {"error", "", {"#a0402f", "出错", "请重试或联系客服"}},
      {"elsewhere", "", {"#666666", "就绪 · Varnel v1.3.170 · 本机处理", "请按步骤操作"}},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.state);
    const BarView got = bar_view(c.state, c.hint, "1.3.170");
    // An unknown state borrows the idle texts and differs only here, with grey instead of green.
    EXPECT_EQ(got.colour, c.want.colour);
    EXPECT_EQ(got.left, c.want.left);
    EXPECT_EQ(got.right, c.want.right);
  }
}

TEST(Wizard, StepTableHasTheThreeModesInOrder) {
  // Has to be fatal, as the lines below would index past the end of a shorter table.
  ASSERT_EQ(STEP_DEFS.size(), 3u);
  EXPECT_EQ(STEP_DEFS[0].mode, "profile");
  EXPECT_EQ(STEP_DEFS[1].mode, "check");
  EXPECT_EQ(STEP_DEFS[2].mode, "fix");
  EXPECT_EQ(running_status("fix", Rules::Template), "正在按学校要求修正论文…");
  EXPECT_EQ(running_status("fix", Rules::Manual), "正在按手动格式修正论文…");
  EXPECT_EQ(running_status("fix", Rules::Generic), "正在按通用规范修正论文…");
  // A fix names its rule set in the text; a check reads the same for Generic here as for Template
  // in the transition table.
  EXPECT_EQ(running_status("check", Rules::Generic), "正在检查论文格式…");
}

}  // namespace
