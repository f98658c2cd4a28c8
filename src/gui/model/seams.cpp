// seams.cpp: the plain form of a step whose full behaviour lives with the result windows:
// until those take it over, a finished check completes its step at once.
#include "gui/model/app.h"

namespace gui {

void App::save_check_report(std::string /*report*/, int idx) { on_step_done(idx, "check"); }

}  // namespace gui
