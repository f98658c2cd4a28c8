# The window's close button while a step runs (its engine never returns): both wizard
# buttons look as off as they are, the window asks in Chinese before it closes, "取消"
# keeps it running, and "确定" ends the process. At 1366x768 and (through _1024) 1024x768.
source $env(VYK_GUI_TEST_LIB)
settle
set tag $env(VYK_GUI_SCENARIO)
set doc [file join $env(TMPDIR) 论文.docx]
close [open $doc w]
set ::open_answers [list $doc]
[w _thesis_box].row.btn invoke
::vyk::call _on_step_done 0 profile
[w _next_btn] invoke
check_true "the check runs" {[wait_until {[mapped progress] == 1} 5000]}
check "next off" [[w _next_btn] cget -state] disabled
check "back off" [[w _prev_btn] cget -state] disabled
check "back looks off" [ttk::style lookup TButton -foreground disabled] "#a39c8e"
shot ${tag}_running

set close [wm protocol . WM_DELETE_WINDOW]
check "the close button asks the window" $close "::vyk::call _on_close"
with_boxes [list [list no ${tag}_close_question]] { uplevel #0 $close }
set q [lrange [lindex [dialogs_of tk_messageBox] end] 1 end]
check "asked" [dict get $q -title] "确认关闭"
check "says what closing does" [flat [dict get $q -message]] \
    [flat "正在处理中，关闭窗口将中止当前步骤，论文原文件不受影响。\n\n确定关闭吗？"]
check "no keeps the window" [winfo exists .] 1
check "and the step" [state running] true
if {$::failures} { set ::vyk::exit_code 1 }
set ::yes_no_answers {yes}
after 100 [list uplevel #0 $close]
