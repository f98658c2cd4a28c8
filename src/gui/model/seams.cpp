// seams.cpp: the plain form of a step whose full behaviour lives with the profile
// dialogs: until those take it over, a check or fix uses the ready profile without asking.
#include "gui/model/app.h"

namespace gui {

std::optional<std::string> App::confirm_profile_if_needed() { return ensure_profile_ready(); }

}  // namespace gui
