# The window driven from the keyboard alone: Tab meets the header links first, in reading
# order, and never a greyed button; Enter and space open a link, Enter presses the focused
# button (the focus goes back to it once the step has run), Escape closes Help, feedback
# and the manual form; Tab through the manual form keeps the focused row in view; every
# button style shows its focus. Run at 1366x768 and 1024x768 as well.
source $env(VYK_GUI_TEST_LIB)
settle
set tag $env(VYK_GUI_SCENARIO)
focus -force .
update

proc is_greyed {w} {
    switch [winfo class $w] {
        TButton { return [expr {![$w instate !disabled]}] }
        Button { return [expr {[$w cget -state] eq "disabled"}] }
    }
    return 0
}

# The whole Tab cycle from the window itself.
set order {}
for {set i 0} {$i < 40} {incr i} {
    press Tab
    set f [focus]
    if {[lsearch $order $f] >= 0} break
    lappend order $f
}
check "the header links come first, left to right" [lrange $order 0 2] \
    [list [w link_about] [w link_help] [w link_feedback]]
check "the back button, greyed at step 1, is not in the order" [lsearch $order [w _prev_btn]] -1
check_true "the next button is" {[lsearch $order [w _next_btn]] >= 0}
check_true "the manual switch is" {[lsearch $order [w _mode_manual]] >= 0}
set greyed {}
foreach f $order { if {[is_greyed $f]} { lappend greyed $f } }
check "no greyed button takes the focus" $greyed {}

# A link on the keyboard: Enter opens Help, Escape closes it; space opens the feedback.
focus [w link_help]
update
shot ${tag}_link_focus
press Return
settle
set help [toplevels help]
check "Enter on the link opens Help" [llength $help] 1
focus -force [lindex $help 0]
update
press Escape
settle
check "Escape closes Help" [llength [toplevels help]] 0
focus -force [w link_feedback]
update
press space
settle
set fb [toplevels feedback]
check "space on the link opens the feedback" [llength $fb] 1
focus -force [lindex $fb 0].inner.email
update
press Escape
settle
check "Escape closes the feedback" [llength [toplevels feedback]] 0
focus -force [w link_about]
update
press KP_Enter
settle
check "the keypad's Enter opens About" [llength [toplevels about]] 1
foreach a [toplevels about] { destroy $a }

# Enter on the focused next button runs step 1; greyed while it runs, the button gives
# the focus away and takes it back afterwards.
choose_thesis_and_template
focus -force [w _next_btn]
update
shot ${tag}_primary_focus
press Return
check_true "step 1 ran from the keyboard" {[wait_until {[state running] eq "false" && [state step_index] == 1
    && [[w _next_btn] cget -state] eq "normal"}]}
settle
check "the focus is back on the next button" [focus] [w _next_btn]

# Enter on a focused plain button presses it, not the window's default: "上一步".
focus -force [w _prev_btn]
update
press Return
settle
check "Enter pressed the back button" [state step_index] 0
# The back button greyed again at step 1 does not keep the focus.
check_true "the focus left the greyed button" {[focus] ne [w _prev_btn]}

# The manual form: opened with Enter on its button, Tab keeps the focused row in view,
# Escape closes it without taking anything.
[w _mode_manual] invoke
settle
proc in_manual {} {
    set top [w _manual_dlg]
    set canvas $top.body.canvas
    set hidden {}
    set seen {}
    for {set i 0} {$i < 60} {incr i} {
        press Tab
        set f [focus]
        if {[string first $canvas.form. $f] != 0} continue
        lappend seen $f
        if {![in_view $f $canvas]} { lappend hidden $f }
        if {$i == 40} { shot ${::tag}_manual_tab }
    }
    check_true "Tab went through the form's rows" {[llength $seen] > 30}
    check "every row Tab reached was in view" $hidden {}
    check_true "and the form scrolled" {[lindex [$canvas yview] 0] > 0}
    press Escape
}
after 500 in_manual
focus -force [w _manual_btn]
update
press Return
settle
check "Escape closed the manual form" [winfo exists [w _manual_dlg]] 0
check "nothing was taken" [state manual_filled] false
finish
