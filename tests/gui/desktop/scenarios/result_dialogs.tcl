# The result dialogs over the real window: their texts, "打开所在文件夹" handing the
# folder to the opener, a window-manager close opening nothing; the footer link.
source $env(VYK_GUI_TEST_LIB)
settle

set ::opener_log [file join $env(HOME) xdg-open.log]
proc opened {} {
    after 300
    if {![file exists $::opener_log]} { return {} }
    set f [open $::opener_log]
    fconfigure $f -encoding utf-8
    set lines [split [string trim [read $f]] "\n"]
    close $f
    file delete $::opener_log
    return $lines
}
proc newest_modal {} { return [lindex [lsearch -all -inline [winfo children .] .vyk_modal*] end] }
# Runs `script` on the modal once it is on screen, from inside the modal's own wait.
proc on_modal {script} {
    after 400 [list apply {{script} {
        set ::modal [newest_modal]
        set ::modal_text [$::modal.text cget -text]
        set ::modal_title [wm title $::modal]
        uplevel #0 $script
    }} $script]
}

set dir [file join $env(TMPDIR) 结果]
on_modal { shot fix_done_dialog; $::modal.buttons.b0 invoke }
::vyk::call _show_fix_done [file join $dir 张三_已修正.docx] "" [file join $dir 张三_已修正_修改报告.docx]
check "fix dialog title" $::modal_title "修正完成"
check "fix dialog text" [flat $::modal_text] [flat "已为您保存以下文件：\n\n① 修正后论文：$dir/张三_已修正.docx\n② 修改报告：$dir/张三_已修正_修改报告.docx\n③ 检查报告：（本次未生成，可点“再处理一篇”重试）\n\n全程在本机完成，原文件未改动。"]
check "open hands the folder to the opener" [opened] [list $dir]
check "modal gone" [winfo exists $::modal] 0

on_modal {
    check "buttons in order" [list [$::modal.buttons.b0 cget -text] [$::modal.buttons.b1 cget -text]] {打开所在文件夹 完成}
    check "only ok is primary" [list [$::modal.buttons.b0 cget -style] [$::modal.buttons.b1 cget -style]] {TButton Primary.TButton}
    check "placed from the main window" [regsub {^[0-9]+x[0-9]+} [wm geometry $::modal] ""] \
        "+[expr {[winfo rootx .] + 140}]+[expr {[winfo rooty .] + 120}]"
    check "modal holds the grab" [grab current] $::modal
    shot check_done_dialog
    destroy $::modal
}
::vyk::call _show_check_done [file join $dir 张三_格式检查报告.docx]
check "check dialog title" $::modal_title "格式检查完成"
check "check dialog text" [flat $::modal_text] [flat "检查报告已保存至：\n$dir/张三_格式检查报告.docx\n\n如需按学校要求修正论文，请继续第③步。"]
check "closing the dialog opens nothing" [opened] {}

on_modal { $::modal.buttons.b1 invoke }
::vyk::call _show_check_done [file join $dir r.docx]
check "done opens nothing" [opened] {}

# The keys of a result box: Enter presses "完成" (its focus), Escape closes it.
foreach {key answer} {Return "完成" Escape "closed"} {
    on_modal [list apply {{key} {
        set ::focus_in_modal [focus]
        event generate $::modal <KeyPress-$key>
        update
    }} $key]
    ::vyk::call _show_check_done [file join $dir r.docx]
    check "$key: the box is gone" [winfo exists $::modal] 0
    check "$key opens nothing" [opened] {}
}
check "the focus was on the primary button" $::focus_in_modal "$::modal.buttons.b1"

event generate [w site_link] <Button-1>
check "footer link opens the site" [opened] [list "https://www.example.invalid/"]
event generate [w site_link] <Enter>
check "link hover colour" [[w site_link] cget -fg] "#0c447c"
event generate [w site_link] <Leave>
check "link rest colour" [[w site_link] cget -fg] "#185FA5"
finish
