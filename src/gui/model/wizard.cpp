/*
 * Drives the wizard through its three steps and derives its buttons, timeline and status bar from
 * the current state. A run begins with start_step, which sets `running`; step_done or step_error
 * then records the result, and run_ended clears the flag. Until that last call, view keeps both
 * buttons disabled and go_prev refuses to move. A finished fix does not advance the step index:
 * `fix_phase` goes from "idle" to "fixed" and, after exported, to "saved", and view picks the
 * buttons of the last step by it.
 */
#include "gui/model/wizard.h"

#include "core/common/numbers.h"
#include "core/common/unicode.h"
#include "gui/model/fonts.h"
#include "gui/model/palette.h"
#include "gui/model/window_utils.h"
#include "gui/texts.h"

namespace gui::wizard {

namespace c = gui::colour;
namespace t = gui::text;

// The order is the step order: State::step_index indexes this array directly, so it must stay
// within 0..2.
const std::array<StepDef, 3> STEP_DEFS = {{
    {"profile", t::STEP1_TITLE, t::STEP1_DESC},
    {"check", t::STEP2_TITLE, t::STEP2_DESC},
    {"fix", t::STEP3_TITLE, t::STEP3_DESC},
}};

static StatusText status(std::string_view text, std::string_view colour) {
  return {std::string(text), std::string(colour)};
}

std::string running_status(std::string_view mode, Rules rules) {
  if (mode == "profile") return std::string(t::STATUS_RUNNING_PROFILE);
  if (mode == "check") return std::string(t::STATUS_RUNNING_CHECK);
  // A mode other than "profile" and "check" is worded as a fix. Only a fix names its rules, and
  // only when they are not the template's.
  if (rules == Rules::Template) return std::string(t::STATUS_RUNNING_FIX);
  return t::fill(t::STATUS_RUNNING_FIX_BY, {rules_followed(rules)});
}

Outcome start_step(State s, Rules rules) {
  s.errored = false;
  s.running = true;
  const StepDef& def = STEP_DEFS[s.step_index];
  // Redrawn at once: neither wizard button may look usable while the step runs.
  return {s, status(running_status(def.mode, rules), c::RUN), "running", std::string(def.title), {}, true};
}

// Leaves `running` set, since run_ended clears it. `idx` is the step that finished, so finishing
// step 0 makes step 1 current; a fix ignores it and stays on the last step.
Outcome step_done(State s, int idx, std::string_view mode) {
  if (mode == "fix") {
    s.fix_phase = "fixed";
    return {s, status(t::STATUS_FIX_DONE, c::OKC), "done", {}, {}, true};
  }
  s.step_index = idx + 1;
  return {s, status(t::STATUS_DONE, c::OKC), "done", {}, {}, true};
}

Outcome step_error(State s, std::string_view mode, std::string_view err, const FailureContext& ctx) {
  s.errored = true;
  // For a fix this box is provisional: both branches below that handle one replace it.
  Box box{std::string(t::STEP_FAILED_TITLE),
          explained(mode == "profile" ? t::PROFILE_FAILED_LEAD : t::CHECK_FAILED_LEAD, err)};
  // A document fault takes precedence over the log and help texts, and fills the bar hint, which
  // bar_view also uses in its error state.
  if (ctx.document_fault) {
    if (mode == "fix") s.fix_phase = "idle";
    box = {std::string(mode == "fix" ? t::FIX_FAILED_TITLE : t::STEP_FAILED_TITLE), *ctx.document_fault};
    return {s, status(t::STATUS_FAILED, c::ERRC), "error", std::string(t::BAR_ERROR_FILE), box, true};
  }
  if (mode == "fix") {
    // Back to "idle" so that view offers the fix again rather than an export.
    s.fix_phase = "idle";
    // The order of the arguments must match the marks in the text: the error first, then the log
    // path. A "%s" within the error cannot take the path's place, as fill does not rescan what it
    // inserts.
    const std::string body = ctx.fix_log_path.empty() ? t::fill(t::FIX_FAILED_BODY_NO_LOG, {err})
                                                      : t::fill(t::FIX_FAILED_BODY, {err, ctx.fix_log_path});
    box = {std::string(t::FIX_FAILED_TITLE), body + ctx.help_hint};
  }
  return {s, status(t::STATUS_FAILED, c::ERRC), "error", {}, box, true};
}

// Changes no status or bar and asks for no redraw, so the caller must see to it that the buttons
// are brought up to date.
Outcome run_ended(State s) {
  s.running = false;
  return {s, {}, {}, {}, {}, false};
}

Outcome withdrawn(State s, std::string_view text) {
  // The step stays the current one, as before the next button was pressed.
  s.errored = false;
  return {s, status(text, c::MUTED), "idle", {}, {}, true};
}

Outcome exported(State s) {
  s.fix_phase = "saved";
  return {s, status(t::STATUS_SAVED, c::OKC), {}, {}, {}, true};
}

Outcome go_prev(State s) {
  // Refused moves return the state unchanged with no effects.
  if (s.running || s.step_index == 0) return {s, {}, {}, {}, {}, false};
  // After a fix, the first press only drops its result: step 2 with "fixed" becomes step 2 with
  // "idle". A second press goes to step 1.
  if (s.step_index == STEP_COUNT - 1 && s.fix_phase != "idle") s.fix_phase = "idle";
  else s.step_index -= 1;
  s.errored = false;
  return {s, status(t::STATUS_START, c::MUTED), "idle", {}, {}, true};
}

// Keeps `input_mode`, so the chosen format source survives while its template path and manual
// entry are forgotten. `running` and `asking` are not touched either.
Outcome reset(State s) {
  s.step_index = 0;
  s.errored = false;
  s.fix_phase = "idle";
  s.manual_filled = false;
  s.template_path.clear();
  return {s, status(t::STATUS_START, c::MUTED), "idle", {}, {}, true};
}

std::string_view step1_caption(const State& s) {
  if (s.input_mode == "manual") return s.manual_filled ? t::NEXT_MANUAL_FILLED : t::NEXT_MANUAL_EMPTY;
  // A path of nothing but whitespace counts as no template.
  return uni::strip(s.template_path).empty() ? t::NEXT_GENERIC : t::NEXT_TEMPLATE;
}

// Only a done step colours its connector; the others get the pale one. `i` counts from 0, the
// number shown from 1.
static StepView look_of(Look look, int i) {
  const std::string number = num::format_int(i + 1);
  const std::string white(c::WHITE), pale(c::CONNECTOR);
  switch (look) {
    case Look::Done:
      return {look, white, std::string(c::OKC), std::string(c::OKC), std::string(t::STEP_DONE_MARK),
              std::string(c::INK), std::string(c::OKC)};
    case Look::Failed:
      return {look, white, std::string(c::ERRC), std::string(c::ERRC), std::string(t::STEP_FAILED_MARK),
              std::string(c::INK), pale};
    case Look::Current:
      return {look, white, std::string(c::ACCENT), std::string(c::ACCENT), number, std::string(c::INK), pale};
    case Look::Pending:
      break;
  }
  return {look, white, std::string(c::PENDING_FG), std::string(c::PENDING_RING), number, std::string(c::MUTED), pale};
}

static ButtonView button(std::string_view caption, std::string_view command, bool enabled) {
  return {std::string(caption), std::string(command), enabled ? "normal" : "disabled",
          fonts::btn_display_width(caption)};
}

View view(const State& s) {
  View v;
  const bool fix_over = s.fix_phase == "fixed" || s.fix_phase == "saved";
  for (int i = 0; i < STEP_COUNT; ++i) {
    Look look = Look::Pending;
    // The last step needs its own test because the index never passes it after a fix. Done is
    // tested before Failed, so a finished fix wins over `errored`.
    if (i < s.step_index || (i == STEP_COUNT - 1 && fix_over)) look = Look::Done;
    else if (i == s.step_index && s.errored) look = Look::Failed;
    else if (i == s.step_index) look = Look::Current;
    v.steps[i] = look_of(look, i);
    if (i == STEP_COUNT - 1) v.steps[i].line_bg.reset();
  }
  // Index 0 shows as "1 / 3"; the cap keeps the first number from exceeding the step count.
  v.counter = num::format_int(std::min(s.step_index + 1, STEP_COUNT)) + " / " + num::format_int(STEP_COUNT);

  // An open save dialog blocks the buttons just as a running step does.
  const bool idle = !s.running && !s.asking;
  const bool last = s.step_index == STEP_COUNT - 1;
  if (last && s.fix_phase == "saved") {
    v.next = button(t::NEXT_FINISHED, "", false);
    // Once saved, the back button starts over instead of stepping back.
    v.back = button(t::BACK_AGAIN, "_reset_wizard", idle);
  } else if (last && s.fix_phase == "fixed") {
    v.next = button(t::NEXT_EXPORT, "_export_fix", idle);
    v.back = button(t::BTN_BACK, "_go_prev", idle);
  } else {
    std::string_view caption = s.step_index == 0 ? step1_caption(s) : s.step_index == 1 ? t::NEXT_CHECK : t::NEXT_FIX;
    v.next = button(caption, "_run_step", idle);
    v.back = button(t::BTN_BACK, "_go_prev", idle && s.step_index != 0);
  }
  return v;
}

BarView bar_view(std::string_view state, std::string_view hint, std::string_view version) {
  const std::string idle_left = t::fill(t::BAR_IDLE_LEFT, {version});
  if (state == "idle") return {std::string(c::OKC), idle_left, std::string(t::BAR_IDLE_RIGHT)};
  if (state == "running")
    return {std::string(c::RUN), std::string(t::BAR_RUNNING_LEFT),
            std::string(hint.empty() ? t::BAR_RUNNING_RIGHT : hint)};
  if (state == "done") return {std::string(c::OKC), std::string(t::BAR_DONE_LEFT), std::string(t::BAR_DONE_RIGHT)};
  if (state == "error")
    return {std::string(c::ERRC), std::string(t::BAR_ERROR_LEFT), std::string(hint.empty() ? t::BAR_ERROR_RIGHT : hint)};
  // An unknown state reads like "idle" but in the muted colour.
  return {std::string(c::MUTED), idle_left, std::string(t::BAR_IDLE_RIGHT)};
}

}  // namespace gui::wizard
