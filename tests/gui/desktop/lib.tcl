# lib.tcl: helpers the window scenarios share: checks, fake dialogs with canned answers
# and a log of their arguments, state reads from ::vyk::dump, and screenshots.

set ::failures 0
set ::dialog_log {}
set ::open_answers {}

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
    set answer [lindex $::open_answers 0]
    set ::open_answers [lrange $::open_answers 1 end]
    return $answer
}
proc tk_getSaveFile {args} {
    lappend ::dialog_log [list tk_getSaveFile {*}$args]
    return ""
}
proc tk_messageBox {args} {
    lappend ::dialog_log [list tk_messageBox {*}$args]
    return ok
}
proc last_dialog {} { return [lindex $::dialog_log end] }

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

proc shot {name} {
    settle
    exec import -window root [file join $::env(VYK_GUI_SHOTS) "$name.png"]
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
