# Closing the window while the step's worker is still busy ends the process at once,
# with status 0: the worker is neither joined nor torn down under.
source $env(VYK_GUI_TEST_LIB)
settle
set doc [file join $env(TMPDIR) 论文.docx]
close [open $doc w]
set ::open_answers [list $doc]
::vyk::call _pick_input
::vyk::call _on_step_done 0 profile
::vyk::call _run_step
check_true "worker busy" {[wait_until {[mapped progress] == 1} 5000]}
check "next disabled" [[w _next_btn] cget -state] disabled
check "running circle" [[w _step_circle.1] cget -text] 2
check "running circle ring" [[w _step_circle.1] cget -highlightbackground] "#46586f"
check "status" $::status_var "正在检查论文格式…"
if {$::failures} { set ::vyk::exit_code 1 }
shot close_while_running
after 100 {destroy .}
