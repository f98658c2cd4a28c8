// seams.cpp: the plain forms of two steps whose full behaviour lives with the profile
// dialogs and the result windows: until those take them over, a check or fix uses the
// ready profile without asking, and a finished check completes its step at once.
#include "gui/model/app.h"

namespace gui {

std::optional<std::string> App::confirm_profile_if_needed() { return ensure_profile_ready(); }

void App::save_check_report(std::string /*report*/, int idx) { on_step_done(idx, "check"); }

}  // namespace gui
