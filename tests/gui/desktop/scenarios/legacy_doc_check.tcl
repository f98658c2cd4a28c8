# A legacy thesis checked where no office suite is installed: the wrapper's explanation
# in the error box, the wizard still on the check step, the running look gone.
source $env(VYK_GUI_TEST_LIB)
settle

set doc [file join $env(TMPDIR) 论文.doc]
set f [open $doc wb]
puts -nonewline $f "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1 not really a document"
close $f
set ::open_answers [list $doc]
::vyk::call _pick_input
::vyk::call _run_step
check_true "step 1 done" {[wait_until {[state running] eq "false" && [state step_index] == 1}]}
::vyk::call _run_step
check_true "check ended" {[wait_until {[state running] eq "false" && [mapped progress] == 0}]}
settle
set box [lrange [last_dialog] 1 end]
check "error title" [dict get $box -title] "处理出错"
set msg [dict get $box -message]
check_true "wrapper's explanation" {[string length $msg] > 0}
check_true "debug entry" {[string first "\[错误\] $msg" [::vyk::dump]] >= 0 || [string first "\[错误\] " [::vyk::dump]] >= 0}
check "still on the check step" [state step_index] 1
check "errored" [state errored] true
check "progress unmapped" [mapped progress] 0
check "next enabled" [[w _next_btn] cget -state] normal
check "failed mark" [[w _step_circle.1] cget -text] "✕"
shot legacy_doc_check_failed
finish
