# A legacy thesis with the program's engines and LibreOffice: picked without an extension
# (recognised by its content), converted once for all its steps with "正在转换…" and a
# cancel shown meanwhile; another thesis (a .doc named .txt) drops the kept copy, its
# conversion cancelled ends the step quietly, then converts and checks. The .doc is made
# by the test program (VYK_LEGACY_DOC).
source $env(VYK_GUI_TEST_LIB)
settle
set tag $env(VYK_GUI_SCENARIO)
set src $env(VYK_LEGACY_DOC)
set ::statuses {}
trace add variable ::status_var write {apply {{args} {lappend ::statuses $::status_var}}}
proc conv_dirs {} { return [lsort [glob -nocomplain -types d -directory $::env(TMPDIR) vyk_conv_*]] }
proc step_ended {{ms 200000}} {
    return [wait_until {[state running] eq "false" && [mapped progress] == 0 && [[w _next_btn] cget -state] eq "normal"} $ms]
}
proc converting_shown {} {
    return [wait_until {[string match "正在转换*" $::status_var] && [winfo ismapped [w cancel_conversion]]} 100000]
}

set doc [file join $env(TMPDIR) 论文]
file copy $src $doc
set ::open_answers [list $doc]
[w _thesis_box].row.btn invoke
settle
check "a legacy document without an extension is taken" [state thesis_path] $doc
check "without a refusal" [llength [dialogs_of tk_messageBox]] 0
check_true "step 1" {[next_step]}

[w _next_btn] invoke
check_true "the conversion says so and offers a cancel" {[converting_shown]}
shot ${tag}_converting
check_true "the check ended" {[step_ended]}
check "checked" [state step_index] 2
check "the cancel is gone" [winfo ismapped [w cancel_conversion]] 0
set kept [conv_dirs]
check "the converted copy is kept for the next step" [llength $kept] 1

set ::statuses {}
check_true "the fix ended" {[next_step]}
check "fixed" [state fix_phase] fixed
check "the fix converted nothing again" [lsearch -glob $::statuses 正在转换*] -1
check "it used the kept copy" [conv_dirs] $kept
shot ${tag}_fixed

# Another thesis, a .doc named .txt: the kept copy goes.
set txt [file join $env(TMPDIR) 论文二.txt]
file copy $src $txt
set ::yes_no_answers {yes}
set ::open_answers [list $txt]
[w _thesis_box].row.btn invoke
settle
check "a .doc named .txt is taken" [state thesis_path] $txt
check "the earlier thesis's copy is removed" [conv_dirs] {}

# Its conversion cancelled: the step stops without a box, LibreOffice ends.
set boxes [llength [dialogs_of tk_messageBox]]
[w _next_btn] invoke
check_true "converting again" {[converting_shown]}
# Cancelled while its LibreOffice runs: a fixed wait would let a quick conversion, and the
# check after it, end first.
check_true "its LibreOffice runs" {[wait_until {![catch {exec pgrep -f -- $::env(TMPDIR)/vyk_conv_}]} 60000]}
[w cancel_conversion] invoke
check_true "the step stopped" {[step_ended 60000]}
check "the status line says it was cancelled" $::status_var "已取消转换，本步未运行"
check "no box" [llength [dialogs_of tk_messageBox]] $boxes
check "still at the check" [state step_index] 1
check "not failed" [state errored] false
check_true "no LibreOffice of this window runs on" {[catch {exec pgrep -f -- $::env(TMPDIR)/vyk_conv_}]}
shot ${tag}_cancelled

# Run again: the .doc named .txt converts (as a .doc) and is checked.
check_true "the check of the renamed document" {[next_step]}
check "checked it" [state step_index] 2
check "not failed again" [state errored] false
finish
