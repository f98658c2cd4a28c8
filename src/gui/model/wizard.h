// wizard.h: the three-step wizard as a value. Each event is a function from state to
// the next state plus the effects the window shows (status line, status bar, error
// box); `view` turns a state into the timeline, counter and button looks. Nothing here
// touches a toolkit, so every transition is testable without a display.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "gui/model/rules.h"

namespace gui::wizard {

struct StepDef {
  std::string_view mode;   // "profile", "check", "fix"
  std::string_view title;  // timeline title, status-bar hint while it runs
  std::string_view desc;   // the line under the title
};
extern const std::array<StepDef, 3> STEP_DEFS;
inline constexpr int STEP_COUNT = 3;

struct State {
  int step_index = 0;                // 0..2; a finished fix sets fix_phase instead
  std::string fix_phase = "idle";    // "idle", "fixed", "saved"
  bool errored = false;              // the current step's last run failed
  bool running = false;              // a step's worker is active
  bool asking = false;               // a save dialog of a result is open: no step starts
  std::string input_mode = "template";
  bool manual_filled = false;
  std::string template_path;
  bool operator==(const State&) const = default;
};

struct StatusText {
  std::string text;
  std::string colour;
  bool operator==(const StatusText&) const = default;
};
struct Box {
  std::string title;
  std::string message;
  bool operator==(const Box&) const = default;
};

/// A transition's result: the new state and what the window shows on the way.
struct Outcome {
  State state;
  std::optional<StatusText> status;
  std::optional<std::string> bar;  // "idle", "running", "done", "error"
  std::string bar_hint;            // shown only with "running"
  std::optional<Box> error_box;    // shown after the redraw
  bool redraw = false;
};

/// What a failed fix's box names: the fix-error log (empty: none was written) and the
/// help hint closing it.
struct FailureContext {
  std::string fix_log_path;
  std::string help_hint;
  /// The failure is a fault of a document, said in Chinese with what to do: the box
  /// says that alone, since neither a retry nor the log helps.
  std::optional<std::string> document_fault{};
};

Outcome start_step(State s, Rules rules);                       // next button, checks passed
Outcome step_done(State s, int idx, std::string_view mode);     // stage finished
Outcome step_error(State s, std::string_view mode, std::string_view err, const FailureContext& ctx);
Outcome run_ended(State s);                                     // worker finished
Outcome withdrawn(State s, std::string_view status);            // stopped before it ran
Outcome exported(State s);                                      // fixed thesis saved
Outcome go_prev(State s);                                       // back button
Outcome reset(State s);                                         // "再处理一篇"

/// The status text shown while a step of `mode` runs by `rules`.
std::string running_status(std::string_view mode, Rules rules);

enum class Look { Done, Failed, Current, Pending };

struct StepView {
  Look look;
  std::string circle_bg, circle_fg, ring, text, title_fg;
  std::optional<std::string> line_bg;  // the last step has no connector
};
struct ButtonView {
  std::string caption;
  std::string command;  // method name; empty = keep the current command
  std::string state;    // "normal" or "disabled"
  int width;            // btn_display_width of the caption
};
struct View {
  std::array<StepView, 3> steps;
  std::string counter;
  ButtonView next, back;
};

View view(const State& s);
/// The step-1 caption of the next button for the format source.
std::string_view step1_caption(const State& s);

struct BarView {
  std::string colour;  // of the dot and the left text
  std::string left;
  std::string right;
};
BarView bar_view(std::string_view state, std::string_view hint, std::string_view version);

}  // namespace gui::wizard
