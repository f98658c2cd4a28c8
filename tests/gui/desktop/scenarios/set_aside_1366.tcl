# The school's requirements set aside in the confirmation ("放弃（不使用画像）"): the
# window says that the generic rules follow, the template line of the card says so, the
# fix says it follows the generic rules, and every proposed name says so too; going back
# takes the template up again. Run at 1366x768 and (through _1024) at 1024x768.
source $env(VYK_GUI_TEST_LIB)
settle
set tag $env(VYK_GUI_SCENARIO)

choose_thesis_and_template
check_true "profile finished" {[next_step]}
set ::statuses {}
trace add variable ::status_var write {apply {args { lappend ::statuses $::status_var }}}

proc abandon_when_asked {} {
    if {[catch {w _confirm_dlg} top] || ![winfo exists $top]} { after 100 abandon_when_asked; return }
    shot ${::tag}_confirm
    $top.btns.abandon invoke
}
after 100 abandon_when_asked
set ::save_answers [list ""]
check_true "check finished" {[next_step]}
check "the window said so while the check ran" [lsearch -inline $::statuses "已放弃*"] "已放弃模板要求，正在按通用规范检查论文…"
check "set aside" [state profile_abandoned] true
check "the generic rules follow" [state rules] 通用规范
check "the card says so" [text_of _tpl_lbl] "已放弃模板要求，按通用规范处理"
check "in the note's colour" [fg_of _tpl_lbl] "#7a4e0e"
check "the profile box is gone" [mapped profile_box] 0
set save [lrange [lindex [dialogs_of tk_getSaveFile] end] 1 end]
check "the report's name says the generic rules" [dict get $save -initialfile] "论文_格式检查报告_通用规范.docx"
check "the panel too" [flat [[w result_panel].l0 cget -text]] [flat "格式检查（通用规范）：问题 9 项（高 3 · 中 2 · 低 4）"]
shot ${tag}_set_aside

set ::statuses {}
check_true "fix finished" {[next_step]}
check "the fix says what it follows" [lindex $::statuses 0] "正在按通用规范修正论文…"
set ::save_answers [list ""]
[w _next_btn] invoke
settle
set save [lrange [lindex [dialogs_of tk_getSaveFile] end] 1 end]
check "the export's name says the generic rules" [dict get $save -initialfile] "论文_已修正_通用规范.docx"

# Back from the fix (agreeing to drop it), then back to the check: the template counts again.
set ::yes_no_answers {yes}
[w _prev_btn] invoke
[w _prev_btn] invoke
settle
check "back at the check" [state step_index] 1
check "taken up again" [state profile_abandoned] false
check "the card says the template again" [text_of _tpl_lbl] "模板已选择"
check "the school's rules again" [state rules] 学校模板
shot ${tag}_taken_up_again
finish
