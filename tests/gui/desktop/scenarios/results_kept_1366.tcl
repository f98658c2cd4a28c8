# Results are kept until the user agrees to lose them, and every question is the
# program's own: a check report whose save was cancelled stays in the result panel and is
# saved later over an earlier file (one Chinese question naming it); the selected format
# source chosen again keeps the fixed thesis; an export onto the template is refused
# naming it, "未导出" breaks its lines the Chinese way, and an export over earlier files
# names every one it replaces. Run at 1366x768 and (through the _1024 scenario) at 1024x768.
source $env(VYK_GUI_TEST_LIB)
settle
set tag $env(VYK_GUI_SCENARIO)

set dir [file join $env(TMPDIR) 论文]
file mkdir $dir
set thesis [file join $dir 张三.docx]
set tpl [file join $dir 学校模板.docx]
write_file $thesis "THESIS"
write_file $tpl "TEMPLATE"
set ::open_answers [list $thesis $tpl]
[w _thesis_box].row.btn invoke
[w _template_box].row.btn invoke
check_true "profile finished" {[next_step]}

# The check: its save dialog cancelled, the confirmation confirmed unchanged.
proc confirm_when_asked {} {
    if {[catch {w _confirm_dlg} top] || ![winfo exists $top]} { after 100 confirm_when_asked; return }
    $top.btns.ok invoke
}
after 100 confirm_when_asked
# The toolkit's save dialog on screen (then cancelled): the wizard's buttons look off.
set ::real_save ${tag}_save_dialog
check_true "check finished" {[next_step]}
set save [lindex [dialogs_of tk_getSaveFile] end]
check "the proposal names the rules" [dict get [lrange $save 1 end] -initialfile] "张三_格式检查报告_学校模板.docx"
check "the toolkit does not ask before replacing" [dict get [lrange $save 1 end] -confirmoverwrite] 0
check "report kept" [state report_held] true
check "not saved" [state report_saved_to] ""
check "status says so" $::status_var "检查完成，报告尚未保存"
check "panel shown" [mapped result_panel] 1
check "panel counts" [flat [[w result_panel].l0 cget -text]] [flat "格式检查（学校模板）：问题 12 项（高 3 · 中 5 · 低 4）"]
check "panel says unsaved" [[w result_panel].l1 cget -text] "报告尚未保存"
check "save button offered" [[w result_save] cget -text] "保存报告…"
check "next goes on" [text_of _next_btn] "一键修正"
shot ${tag}_report_unsaved

# Saved later over an earlier file: the program's own question names it and its folder.
set report [file join $dir 张三_格式检查报告_学校模板.docx]
write_file $report "EARLIER"
set ::save_answers [list $report]
press_modal_later 1
with_boxes [list [list yes ${tag}_report_overwrite]] { [w result_save] invoke }
check "asked in Chinese, naming the file" [flat [lindex [box_texts] end]] \
    [flat "以下文件已存在，保存将覆盖它：\n· 张三_格式检查报告_学校模板.docx\n\n所在位置：$dir\n\n确定覆盖吗？"]
check_true "report replaced" {[file_bytes $report] ne "EARLIER"}
check "panel says saved" [flat [[w result_panel].l1 cget -text]] [flat "报告已保存：张三_格式检…板.docx"]

# The fix, then "使用学校模板" clicked while it is selected: nothing changes, nothing asks.
check_true "fix finished" {[next_step]}
set work [state fix_work_dir]
set asked [llength [dialogs_of tk_messageBox]]
[w _mode_template] invoke
settle
check "the selected source again asks nothing" [llength [dialogs_of tk_messageBox]] $asked
check "the fixed thesis is kept" [state fix_phase] fixed
check "with its copy" [file exists $work] 1
check "the profile is kept" [mapped profile_box] 1
check "panel names the recheck" [flat [[w result_panel].l2 cget -text]] [flat "修正后复检：问题 12 项（高 3 · 中 5 · 低 4）"]
shot ${tag}_source_again

# The window's close button with the fixed thesis not exported: asked first; "取消" keeps it.
with_boxes [list [list no ${tag}_close_unexported]] { uplevel #0 [wm protocol . WM_DELETE_WINDOW] }
check "closing asks, naming what would be lost" [flat [lindex [box_texts] end]] \
    [flat "关闭窗口将丢弃以下结果：\n· 尚未导出的修正后论文\n\n确定关闭吗？"]
check "the window stays" [winfo exists .] 1

# Onto the template: refused naming it; the dialog comes back, is cancelled: "未导出".
set ::save_answers [list $tpl ""]
with_boxes [list [list ok ${tag}_refused] [list ok ${tag}_not_exported]] { [w _next_btn] invoke }
set texts [box_texts]
check "refusal names the template" [flat [lindex $texts end-1]] \
    [flat "「学校模板.docx」是学校模板文件，保存会把它覆盖。\n\n请换一个文件名或保存位置。"]
check "template untouched" [file_bytes $tpl] "TEMPLATE"
check "export still offered" [state fix_phase] fixed

# Over earlier files: one question naming each file the result has (the fake fixer
# writes no change report, so its earlier namesake is neither named nor touched).
set fixed [file join $dir 张三_已修正_学校模板.docx]
foreach f [list $fixed [file join $dir 张三_已修正_学校模板_修改报告.docx] [file join $dir 张三_已修正_学校模板_检查报告.docx]] {
    write_file $f "EARLIER"
}
set ::save_answers [list $fixed]
press_modal_later 1
with_boxes [list [list yes ${tag}_export_overwrite]] { [w _next_btn] invoke }
set save [lindex [dialogs_of tk_getSaveFile] end]
check "export proposal names the rules" [dict get [lrange $save 1 end] -initialfile] "张三_已修正_学校模板.docx"
check "one question names every file" [flat [lindex [box_texts] end]] \
    [flat "以下文件已存在，保存将覆盖它们：\n· 张三_已修正_学校模板.docx\n· 张三_已修正_学校模板_检查报告.docx\n\n所在位置：$dir\n\n确定覆盖吗？"]
check "fixed thesis replaced" [file_bytes $fixed] "THESIS"
check "no change report made, none replaced" [file_bytes [file join $dir 张三_已修正_学校模板_修改报告.docx]] "EARLIER"
check "saved" [state fix_phase] saved
check "panel says what the fix did" [flat [[w result_panel].l3 cget -text]] [flat "已自动修改 5 处；其余 12 项需您对照检查报告手动处理"]
check "panel says exported" [flat [[w result_panel].l4 cget -text]] [flat "修正后论文已导出：张三_已修正…板.docx"]
shot ${tag}_exported
check "thesis untouched" [file_bytes $thesis] "THESIS"
check "no vyk folder left" [lsearch -all -inline [temp_folders] *vyk_fix_*] {}
finish
