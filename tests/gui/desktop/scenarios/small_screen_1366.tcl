# On a small screen the window takes 86 % of its width and all of its height but a task
# bar's and a title bar's room (72 px), and keeps every button, the status bar and the
# footer in view: fresh, with the template's profile box shown, in manual mode and after
# the three steps. The _1280 and _1024 scenarios run this on their screens.
source $env(VYK_GUI_TEST_LIB)
settle
set tag $env(VYK_GUI_SCENARIO)
set sw [winfo screenwidth .]
set sh [winfo screenheight .]
check "window width" [winfo width .] [expr {min(1180, int($sw * 0.86))}]
check "window height" [winfo height .] [expr {min(880, max(int($sh * 0.88), $sh - 72))}]
check "minimum size within the window" [wm minsize .] [list [expr {min(1040, [winfo width .])}] [expr {min(660, [winfo height .])}]]
check_main_layout "$tag fresh"
shot ${tag}_fresh

choose_thesis_and_template
::vyk::call _set_profile_path [file join $env(TMPDIR) profile.json]
write_file [file join $env(TMPDIR) profile.json] "{}"
::vyk::call _update_profile_box
check "profile box shown" [mapped profile_box] 1
check_main_layout "$tag profile box"
shot ${tag}_profile_box

set ::input_mode manual
::vyk::call _set_input_mode
check_main_layout "$tag manual"

set ::input_mode template
::vyk::call _set_input_mode
::vyk::call _on_step_done 0 profile
::vyk::call _on_step_done 1 check
::vyk::call _on_step_done 2 fix
check_main_layout "$tag fixed"
shot ${tag}_fixed
finish
