# lib.tcl: helpers the window scenarios share: checks, fake dialogs with canned answers
# and a log of their arguments, state reads from ::vyk::dump, and screenshots.

set ::failures 0
set ::dialog_log {}
set ::open_answers {}
set ::save_answers {}
# Answers of the yes/no questions, in order ("yes" or "no"; "no" once they run out).
set ::yes_no_answers {}
# Set to 1 to let the real message boxes show (answer_boxes does, and answers them).
set ::real_boxes 0

proc check {name got want} {
    if {$got ne $want} {
        puts stderr "FAIL $name: got {$got} want {$want}"
        incr ::failures
    } else {
        puts "ok   $name"
    }
}

proc check_true {name cond} {
    check $name [expr {[uplevel 1 [list expr $cond]] ? "true" : "false"}] true
}

# The fake dialogs: each call is logged; tk_getOpenFile answers from ::open_answers.
proc tk_getOpenFile {args} {
    lappend ::dialog_log [list tk_getOpenFile {*}$args]
    if {[info exists ::real_open] && $::real_open ne ""} {
        # The toolkit's own dialog on screen, shown in `::real_open`, then cancelled.
        set dir $::real_open
        set ::real_open ""
        after 600 [list apply {{} {
            shot $::real_open_shot
            .__tk_filedialog.contents.f2.cancel invoke
        }}]
        return [::tk::dialog::file:: open {*}$args -initialdir $dir]
    }
    set answer [lindex $::open_answers 0]
    set ::open_answers [lrange $::open_answers 1 end]
    return $answer
}
proc tk_getSaveFile {args} {
    lappend ::dialog_log [list tk_getSaveFile {*}$args]
    if {[info exists ::real_save] && $::real_save ne ""} {
        # The toolkit's own dialog on screen, shot as `::real_save`, then cancelled.
        set ::real_save_shot $::real_save
        set ::real_save ""
        after 600 [list apply {{} {
            shot $::real_save_shot
            .__tk_filedialog.contents.f2.cancel invoke
        }}]
        return [::tk::dialog::file:: save {*}$args]
    }
    set answer [lindex $::save_answers 0]
    set ::save_answers [lrange $::save_answers 1 end]
    return $answer
}
proc tk_messageBox {args} {
    lappend ::dialog_log [list tk_messageBox {*}$args]
    if {$::real_boxes} { return [::tk::MessageBox {*}$args] }
    if {[dict exists $args -type] && [dict get $args -type] eq "yesno"} {
        set answer [lindex $::yes_no_answers 0]
        set ::yes_no_answers [lrange $::yes_no_answers 1 end]
        return [expr {$answer eq "" ? "no" : $answer}]
    }
    return ok
}
# Lets the real message boxes show and answers them in turn: `plan` is a list of
# {answer shot_name} pairs (answer: ok, yes or no; shot_name "" for no shot), one for
# each box that comes up, in order. Each box is answered once it is on screen.
proc answer_boxes {plan} {
    set ::real_boxes 1
    set ::box_plan $plan
    set ::box_answered ""
    after 200 box_step
}
proc box_step {} {
    if {![llength $::box_plan]} return
    set box .__tk__messagebox
    # A box already answered may still stand until its caller goes on: wait for a new one.
    if {![winfo exists $box] || ![winfo viewable $box] || [winfo id $box] eq $::box_answered} {
        after 100 box_step
        return
    }
    lassign [lindex $::box_plan 0] answer shot_name
    set ::box_plan [lrange $::box_plan 1 end]
    if {$shot_name ne ""} { shot $shot_name }
    set ::box_answered [winfo id $box]
    $box.$answer invoke
    after 100 box_step
}
# Runs `script` in the caller with the real message boxes answered after `plan` (as
# answer_boxes), then lets the fake ones answer again.
proc with_boxes {plan script} {
    answer_boxes $plan
    uplevel 1 $script
    settle
    set ::real_boxes 0
}
# The text of the real message boxes shown so far, line breaks as the window made them.
proc box_texts {} {
    return [lmap d [dialogs_of tk_messageBox] {dict get [lrange $d 1 end] -message}]
}
# A text with its line breaks and spaces taken out: the window breaks long lines itself,
# and drops the space where it breaks.
proc flat {s} { return [string map [list \n "" " " ""] $s] }
proc last_dialog {} { return [lindex $::dialog_log end] }
# The dialogs of one kind logged so far (tk_getSaveFile, tk_messageBox, ...).
proc dialogs_of {kind} { return [lsearch -all -inline -index 0 $::dialog_log $kind] }

# A file's bytes, or "" when it does not exist.
proc file_bytes {path} {
    if {![file exists $path]} { return "" }
    set f [open $path rb]
    set data [read $f]
    close $f
    return $data
}
proc write_file {path data} {
    set f [open $path wb]
    puts -nonewline $f $data
    close $f
}

# The vyk_* folders left in TMPDIR (a scenario ends with none).
proc temp_folders {} {
    return [lsort [glob -nocomplain -types d -directory $::env(TMPDIR) vyk_*]]
}

# Every button under `top` lies whole inside the screen and inside its toplevel: the
# list of those that do not. Other toplevels (dialogs) are checked on their own, and the
# inside of a scrolling page (a canvas) is reached by scrolling it.
proc cut_buttons {top} {
    set bad {}
    set T [winfo toplevel $top]
    set sw [winfo screenwidth $T]
    set sh [winfo screenheight $T]
    set tx [winfo rootx $T]
    set ty [winfo rooty $T]
    set tw [winfo width $T]
    set th [winfo height $T]
    set todo [list $top]
    while {[llength $todo]} {
        set w [lindex $todo 0]
        set todo [lrange $todo 1 end]
        foreach c [winfo children $w] {
            if {[winfo toplevel $c] eq $T && [winfo class $w] ne "Canvas"} { lappend todo $c }
        }
        if {[winfo class $w] ni {TButton Button Checkbutton Radiobutton}} continue
        if {![winfo ismapped $w]} {
            # Hidden on purpose (its row is not shown) is fine; given no room is not.
            if {[winfo manager $w] ne "" && [winfo viewable [winfo parent $w]]} { lappend bad "$w unmapped" }
            continue
        }
        set x [winfo rootx $w]
        set y [winfo rooty $w]
        set r [expr {$x + [winfo width $w]}]
        set b [expr {$y + [winfo height $w]}]
        if {$x < 0 || $y < 0 || $r > $sw || $b > $sh || $x < $tx || $y < $ty || $r > $tx + $tw || $b > $ty + $th
            || [winfo width $w] < [winfo reqwidth $w] || [winfo height $w] < [winfo reqheight $w]} {
            lappend bad "$w [winfo width $w]x[winfo height $w]+$x+$y"
        }
    }
    return $bad
}

# The lines shown under `top` (labels, message boxes, text widgets) that open with
# punctuation no Chinese line may open with; the toolkit breaks lines only at spaces or
# anywhere, the window breaks them itself.
proc bad_breaks {top} {
    set bad {}
    set T [winfo toplevel $top]
    set todo [list $top]
    while {[llength $todo]} {
        set w [lindex $todo 0]
        set todo [lrange $todo 1 end]
        foreach c [winfo children $w] { if {[winfo toplevel $c] eq $T} { lappend todo $c } }
        if {![winfo ismapped $w]} continue
        switch [winfo class $w] {
            Label - TLabel { set text [$w cget -text] }
            Text { set text [$w get 1.0 "end -1c"] }
            default { continue }
        }
        foreach line [split $text \n] {
            if {[string length $line] && [string first [string index $line 0] "，。、；：？！）」』”’》】"] >= 0} {
                lappend bad "$w: $line"
            }
        }
    }
    return $bad
}

# One value of the state dump: a JSON string member decoded, or a bare literal.
proc state {key} {
    set line [::vyk::dump]
    if {[regexp "\"$key\":\"((?:\[^\"\\\\\]|\\\\.)*)\"" $line -> s]} {
        return [subst -nocommands -novariables $s]
    }
    if {[regexp "\"$key\":(\[^,\}\]+)" $line -> v]} { return $v }
    error "no $key in $line"
}

proc w {field} { return [::vyk::widget $field] }
proc text_of {field} { return [[w $field] cget -text] }
proc fg_of {field} { return [[w $field] cget -fg] }
proc mapped {field} { return [expr {[winfo manager [w $field]] eq "pack"}] }

proc settle {} {
    update
    after 100
    update
}

# A screenshot of the whole screen. In a scenario run on a small screen (named _1366,
# _1280 or _1024) the shot's name carries the screen, so that one script run on two
# screens keeps both, and what it shows is checked as a user would look at it: every
# button of every window whole, the main window's status bar and footer in view.
proc shot {name} {
    settle
    if {[regexp {_(1366|1280|1024)$} $::env(VYK_GUI_SCENARIO) -> screen]} {
        if {![string match "*_$screen*" $name]} { append name _$screen }
        check_main_layout "shot $name"
        check "shot $name: no line opens with closing punctuation" [bad_breaks .] {}
        foreach t [winfo children .] {
            if {[winfo toplevel $t] eq $t && [winfo viewable $t]} {
                check "shot $name: buttons of $t whole" [cut_buttons $t] {}
                check "shot $name: no line of $t opens with closing punctuation" [bad_breaks $t] {}
            }
        }
    }
    exec import -window root [file join $::env(VYK_GUI_SHOTS) "$name.png"]
}

# The folder of real theses and templates beside the repository, or a skip (exit 77)
# where this clone has none.
proc real_corpus {} {
    set dir [file normalize [file join $::repo_root .. shared corpus-real]]
    if {![file isdirectory $dir]} {
        puts "$dir is absent: skipped"
        exit 77
    }
    return $dir
}

proc finish {} {
    if {$::failures} {
        puts stderr "$::failures check(s) failed"
        exit 1
    }
    exit 0
}

# Runs the event loop until `cond` (an expression in the caller) holds, at most `ms`.
proc wait_until {cond {ms 120000}} {
    set end [expr {[clock milliseconds] + $ms}]
    while {![uplevel 1 [list expr $cond]]} {
        if {[clock milliseconds] > $end} { return 0 }
        after 50
        update
    }
    return 1
}

# The repository's root, from this file's place in it.
set ::repo_root [file normalize [file join [file dirname [info script]] .. .. ..]]

# Picks an empty 论文.docx and 模板.docx made in TMPDIR through the two pickers; sets the
# globals ::thesis and ::tpl to their paths.
proc choose_thesis_and_template {} {
    set ::thesis [file join $::env(TMPDIR) 论文.docx]
    set ::tpl [file join $::env(TMPDIR) 模板.docx]
    foreach p [list $::thesis $::tpl] { close [open $p w] }
    set ::open_answers [list $::thesis $::tpl]
    [w _thesis_box].row.btn invoke
    [w _template_box].row.btn invoke
    settle
}

# Presses the next button and waits until the step has ended (running look gone).
proc next_step {} {
    [w _next_btn] invoke
    update
    return [wait_until {[state running] eq "false" && [mapped progress] == 0
        && [[w _next_btn] cget -state] eq "normal"}]
}

# The main window as a user sees it: every button whole, the status bar and the footer
# inside the window.
proc check_main_layout {what} {
    settle
    check "$what: buttons whole" [cut_buttons .] {}
    set bottom [expr {[winfo rooty .] + [winfo height .]}]
    foreach {name widget} {"status bar" .bar.left "footer" .foot.note "footer link" .foot.row} {
        check_true "$what: $name shown" {[winfo ismapped $widget] && [winfo height $widget] > 5
            && [winfo rooty $widget] + [winfo height $widget] <= $bottom}
    }
    check "$what: window inside the screen" [expr {[winfo rootx .] + [winfo width .] <= [winfo screenwidth .]
        && $bottom <= [winfo screenheight .]}] 1
}

# Presses button `index` of the newest generic modal once it is on screen (the caller
# is then waiting inside the modal); a shot of it is taken first when `shot_name` is given.
proc press_modal_later {index {shot_name ""}} {
    after 400 [list apply {{index shot_name} {
        set m [lindex [lsearch -all -inline [winfo children .] .vyk_modal*] end]
        if {$m eq ""} { press_modal_later $index $shot_name; return }
        if {$shot_name ne ""} { shot $shot_name }
        $m.buttons.b$index invoke
    }} $index $shot_name]
}

# A key pressed where the keyboard focus is, as a user would press it; the focus is given
# to the window first where nothing has it.
proc press {key} {
    set f [focus]
    if {$f eq ""} {
        focus -force .
        update
        set f [focus]
    }
    event generate $f <$key>
    update
}

# Whether `w` lies whole inside the visible part of `canvas` (a scrolling form).
proc in_view {w canvas} {
    set top [winfo rooty $canvas]
    set bottom [expr {$top + [winfo height $canvas]}]
    set y [winfo rooty $w]
    return [expr {$y >= $top && $y + [winfo height $w] <= $bottom}]
}

# The toplevels directly under the main window whose names start with `prefix`.
proc toplevels {prefix} {
    return [lsearch -all -inline [winfo children .] .$prefix*]
}
