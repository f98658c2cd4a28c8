# The hand-filled format: confirming "重新填写格式 ›" without changing a field keeps the
# steps' results; switching to the school template while the fixed thesis waits unexported
# asks first, and "取消" leaves the manual format and its results as they were. The wheel
# scrolls the form wherever the pointer is over it. At 1366x768 and (through _1024) at
# 1024x768.
source $env(VYK_GUI_TEST_LIB)
settle
set tag $env(VYK_GUI_SCENARIO)
set doc [file join $env(TMPDIR) 论文.docx]
write_file $doc "THESIS"
set ::open_answers [list $doc]
[w _thesis_box].row.btn invoke
[w _mode_manual] invoke
settle

proc fill_when_open {first} {
    if {[catch {w _manual_dlg} top] || ![winfo exists $top]} { after 100 [list fill_when_open $first]; return }
    settle
    set form $top.body.canvas.form
    set canvas $top.body.canvas
    if {$first} {
        $form.c4 set 小二
        # The wheel over a label, an entry and a list scrolls the form; the list keeps its choice.
        set before [lindex [$canvas yview] 0]
        foreach widget [list $form.l4 $form.c4 $form.c9] { event generate $widget <Button-5> }
        update
        check_true "the wheel over the form's widgets scrolls it" {[lindex [$canvas yview] 0] > $before}
        check "the wheel leaves the size list as chosen" [$form.c4 get] 小二
        $canvas yview moveto 0
        shot ${::tag}_manual_form
    }
    $top.btns.ok invoke
}
after 100 [list fill_when_open 1]
[w _manual_btn] invoke
settle
check "filled" [state manual_filled] true
foreach mode {profile check fix} {
    if {$mode eq "check"} { set ::save_answers [list ""] }
    check_true "$mode finished" {[next_step]}
}
check "fixed by the manual format" [state fix_phase] fixed
set work [state fix_work_dir]
set asked [llength [dialogs_of tk_messageBox]]

after 100 [list fill_when_open 0]
[w _manual_btn] invoke
settle
check "the same form again asks nothing" [llength [dialogs_of tk_messageBox]] $asked
check "and keeps the fixed thesis" [state fix_phase] fixed
check "with its copy" [file exists $work] 1
check "the panel names the rules" [string first 手动格式 [[w result_panel].l0 cget -text]] 5
shot ${tag}_same_form

with_boxes [list [list no ${tag}_switch_question]] { [w _mode_template] invoke }
check "the switch asks, naming what it drops" [flat [lindex [box_texts] end]] \
    [flat "切换格式来源将丢弃以下结果：\n· 尚未导出的修正后论文\n· 尚未保存的检查报告\n\n确定继续吗？"]
check "取消 keeps the manual format" [state input_mode] manual
check "its button shows it" $::input_mode manual
check "the manual bar stays" [mapped _manual_frame] 1
check "the fixed thesis stays" [state fix_phase] fixed
check "its copy too" [file exists $work] 1
finish
