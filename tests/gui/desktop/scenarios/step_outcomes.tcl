# The wizard driven through its outcome handlers: done, failed check, failed fix, fixed.
source $env(VYK_GUI_TEST_LIB)
settle

::vyk::call _on_step_done 0 profile
settle
check "counter after step 1" [text_of _step_counter] "2 / 3"
check "step 1 done mark" [[w _step_circle.0] cget -text] "✔"
check "step 1 done colour" [[w _step_circle.0] cget -fg] "#5f7d5c"
check "connector done" [[w _step_line.0] cget -bg] "#5f7d5c"
check "next caption" [text_of _next_btn] "② 开始检查"
check "back enabled" [[w _prev_btn] cget -state] normal
check "status" $::status_var "已完成"
check "status colour" [fg_of status_lbl] "#5f7d5c"
check "bar" [text_of bar_left] "已完成"
shot step1_done

::vyk::call _on_step_error 1 check "文档无法读取: \[x\] \$y"
settle
set box [lrange [last_dialog] 1 end]
check "check error title" [dict get $box -title] "处理出错"
check "check error message is the bare text" [dict get $box -message] "文档无法读取: \[x\] \$y"
check "check error icon" [dict get $box -icon] error
check "failed mark" [[w _step_circle.1] cget -text] "✕"
check "failed colour" [[w _step_circle.1] cget -fg] "#a0402f"
check "failed title ink" [[w _step_title.1] cget -fg] "#222222"
check "status failed" $::status_var "未能完成，请查看提示"
check "bar error" [text_of bar_left] "出错"
check "bar error hint" [text_of bar_right] "请重试或联系客服"
check "next keeps its caption" [text_of _next_btn] "② 开始检查"
shot check_failed

::vyk::call _on_step_done 1 check
# No log was written: the box names none, and a technical text follows a Chinese sentence.
::vyk::call _on_step_error 2 fix "not a ZIP package: a.docx"
settle
set msg [dict get [lrange [last_dialog] 1 end] -message]
check_true "fix error without a log names none" {[string first vyk_fix_error.log $msg] < 0}
check_true "fix error opens in Chinese" {[string match "一键修正未能完成*not a ZIP package: a.docx*" $msg]}
write_file [file join $env(TMPDIR) vyk_fix_error.log] "===="
::vyk::call _on_step_error 2 fix "磁盘已满"
settle
set box [lrange [last_dialog] 1 end]
check "fix error title" [dict get $box -title] "一键修正失败"
set msg [dict get $box -message]
check_true "fix error names the log" {[string first [file join $env(TMPDIR) vyk_fix_error.log] $msg] >= 0}
check_true "fix error carries the text" {[string first "磁盘已满" $msg] >= 0}
check_true "fix error ends with the help hint" {[string first "\n\n遇到问题？" $msg] > 0
    && [string match "*遇到问题？看帮助或关注公众号【*】留言。" [flat $msg]]}
shot fix_failed

::vyk::call _on_step_done 2 fix
settle
check "counter after the fix" [text_of _step_counter] "3 / 3"
check "next export" [text_of _next_btn] "保存修正后论文"
check "back enabled after the fix" [[w _prev_btn] cget -state] normal
check "all steps done" [[w _step_circle.2] cget -text] "✔"
check "fix status" $::status_var "修正完成，请点击「保存修正后论文」"
check "phase" [state fix_phase] fixed
shot fix_done

[w _prev_btn] invoke
settle
check "back from fixed" [text_of _next_btn] "一键修正"
check "phase idle again" [state fix_phase] idle
finish
