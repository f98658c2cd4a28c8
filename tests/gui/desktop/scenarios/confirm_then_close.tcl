# Closing the main window while the step's worker waits for the profile confirmation ends
# the process with status 0: the dialog goes with its parent, the waiting worker is
# released as for an abandoned profile, and nothing is torn down under it.
source $env(VYK_GUI_TEST_LIB)
settle

choose_thesis_and_template

set profile [file join $env(TMPDIR) profile.json]
set f [open $profile wb]
puts -nonewline $f [encoding convertto utf-8 "{\"comment_count\": 2, \"levels\": {\"body\": {\"zh_font\": \"宋体\", \"sz\": 24}}}"]
close $f
::vyk::call _set_profile_path $profile
::vyk::call _on_step_done 0 profile
settle

proc dialog_up {} { return [expr {![catch {w _confirm_dlg} top] && [winfo exists $top]}] }
proc close_under_dialog {} {
    if {![dialog_up]} { after 100 close_under_dialog; return }
    check "worker waiting" [state running] true
    shot confirm_then_close
    if {$::failures} { set ::vyk::exit_code 1 }
    destroy .
}
after 300 close_under_dialog
[w _next_btn] invoke
