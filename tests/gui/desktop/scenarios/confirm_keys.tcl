# The profile confirmation from the keyboard and its close button: Escape and the close
# button go back to the step before with nothing run (not "放弃"); Tab keeps the focused
# row in view; Enter confirms and the check runs. Run at 1366x768 and 1024x768 as well.
source $env(VYK_GUI_TEST_LIB)
settle
set tag $env(VYK_GUI_SCENARIO)

choose_thesis_and_template
set p [file join $env(TMPDIR) profile_3.json]
write_file $p [encoding convertto utf-8 "{\"comment_count\": 3, \"levels\": {\"body\": {\"zh_font\": \"宋体\", \"sz\": 24, \"line_val\": 20}}}"]
::vyk::call _set_profile_path $p
::vyk::call _on_step_done 0 profile
settle

# Runs `script` inside the dialog once it is on screen, then waits until the step has ended.
proc with_dialog {script} {
    set ::dialog_seen 0
    proc in_dialog {} [list apply [list {} "set ::dialog_seen 1\n$script"]]
    proc poll {} {
        if {[catch {w _confirm_dlg} top] || ![winfo exists $top] || ![winfo viewable $top]} { after 100 poll; return }
        after 200 in_dialog
    }
    after 100 poll
    focus -force [w _next_btn]
    update
    press Return
    return [wait_until {$::dialog_seen && [state running] eq "false" && [mapped progress] == 0}]
}
proc checks_before {} { return [llength [lsearch -all -inline -index 0 [dialogs_of tk_getSaveFile] tk_getSaveFile]] }

# Escape: back where the user was.
set saves [checks_before]
check_true "Escape ended the step" {[with_dialog {
    set top [w _confirm_dlg]
    set canvas $top.body.canvas
    set hidden {}
    for {set i 0} {$i < 24} {incr i} {
        press Tab
        set f [focus]
        if {[string first $canvas.form. $f] == 0 && ![in_view $f $canvas]} { lappend hidden $f }
        if {$i == 14} { shot ${::tag}_confirm_tab }
    }
    check "every row Tab reached was in view" $hidden {}
    press Escape
}]}
settle
check "still at the check" [state step_index] 1
check "not set aside" [state profile_abandoned] false
check "not confirmed either" [state profile_confirmed] false
check "no check ran (no save dialog)" [checks_before] $saves
check "the status line says nothing ran" $::status_var "已关闭要求确认，本步未运行，可重新开始"
check "the template still counts" [state rules] 学校模板
shot ${tag}_confirm_escaped

# The close button: the same.
check_true "the close button ended the step" {[with_dialog {
    shot ${::tag}_confirm_open
    uplevel #0 [wm protocol [w _confirm_dlg] WM_DELETE_WINDOW]
}]}
settle
check "still at the check after the close button" [state step_index] 1
check "still not set aside" [state profile_abandoned] false
check "still no check" [checks_before] $saves

# Enter in a row confirms, as the default button; the check runs.
check_true "Enter confirmed" {[with_dialog {
    set form [w _confirm_dlg].body.canvas.form
    focus -force $form.w2
    update
    press Return
}]}
settle
check "confirmed" [state profile_confirmed] true
check "the check ran" [expr {[checks_before] > $saves}] 1
check "on to the fix" [state step_index] 2
finish
