// feedback_window.h: the feedback window: an optional e-mail, the message, a status line
// and the submit button, which sends on the window's thread (the window does not respond
// while the request waits, at most the time-outs of the request).
#pragma once

#include <tcl.h>

#include <string>

#include "gui/feedback/feedback.h"

namespace gui {
class Launcher;
}

namespace gui::desktop {

/// Registers "::vyk::feedback_submit window", which submits with these settings.
void register_feedback_commands(Tcl_Interp* interp, feedback::Settings settings, Launcher& launcher);

/// Opens one feedback window over the main window and returns its path at once.
std::string feedback_dialog(Tcl_Interp* interp);

}  // namespace gui::desktop
