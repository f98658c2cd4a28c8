# Results belong to the thesis they were made from: thesis 甲 fixed, then 乙 chosen: the
# fix of 甲 is dropped with its copy, nothing of 甲 is saved under 乙's name, and 甲 stays
# as it was. Run at 1366x768 and (through the _1024 scenario) at 1024x768.
source $env(VYK_GUI_TEST_LIB)
settle
set tag $env(VYK_GUI_SCENARIO)

set dir [file join $env(TMPDIR) 论文]
file mkdir $dir
set A [file join $dir 甲.docx]
set B [file join $dir 乙.docx]
write_file $A "THESIS A"
write_file $B "THESIS B"
set ::open_answers [list $A]
[w _thesis_box].row.btn invoke
check_main_layout "$tag start"
foreach mode {profile check fix} {
    check_true "甲 $mode finished" {[next_step]}
    check "甲 $mode no error" [state errored] false
}
check "甲 fixed" [state fix_phase] fixed
set work [state fix_work_dir]
check "甲's fix holds 甲" [file_bytes [file join $work 甲_已修正.docx]] "THESIS A"
check_main_layout "$tag fixed"
shot ${tag}_fixed

# No place chosen: "未导出" points back at the export button, which still offers 甲's fix.
set ::save_answers [list ""]
[w _next_btn] invoke
settle
set box [lrange [last_dialog] 1 end]
check "未导出 title" [dict get $box -title] 未导出
check "未导出 points at the export button" [dict get $box -message] "未选择保存位置，本次修正结果未导出。\n如需导出，请再点「保存修正后论文」。"
check "still fixed" [state fix_phase] fixed
check "export still offered" [text_of _next_btn] 保存修正后论文
check "甲's fix kept" [file_bytes [file join $work 甲_已修正.docx]] "THESIS A"

# Another thesis drops what 甲 gave, once the user agrees: "no" keeps it all.
set ::open_answers [list $B]
set ::yes_no_answers {no}
[w _thesis_box].row.btn invoke
settle
set q [lrange [last_dialog] 1 end]
check "asked before dropping" [dict get $q -title] "结果尚未保存"
check "the question names both results" [flat [dict get $q -message]] \
    [flat "更换论文将丢弃以下结果：· 尚未导出的修正后论文· 尚未保存的检查报告确定继续吗？"]
check "no keeps 甲's fix" [file exists $work] 1
check "no keeps 甲" [state thesis_path] $A
set ::open_answers [list $B]
set ::yes_no_answers {yes}
[w _thesis_box].row.btn invoke
settle
check "fix of 甲 dropped" [state fix_work_dir] ""
check "its copy removed" [file exists $work] 0
check "phase back to idle" [state fix_phase] idle
check "back at the check" [state step_index] 1
check "next checks 乙" [text_of _next_btn] "② 开始检查"
set saves [llength [dialogs_of tk_getSaveFile]]
::vyk::call _export_fix
check "nothing to export" [llength [dialogs_of tk_getSaveFile]] $saves
check "甲 unchanged" [file_bytes $A] "THESIS A"
check "乙 unchanged" [file_bytes $B] "THESIS B"
check "nothing saved under 乙's name" [glob -nocomplain -directory $dir *_已修正*] {}
shot ${tag}_other_thesis

# 乙's own run saves 乙's fix.
foreach mode {check fix} {
    check_true "乙 $mode finished" {[next_step]}
}
set ::save_answers [list [file join $dir 乙_已修正.docx]]
press_modal_later 1
[w _next_btn] invoke
settle
check "乙's fix saved" [file_bytes [file join $dir 乙_已修正.docx]] "THESIS B"
check "saved" [state fix_phase] saved
check "甲 still unchanged" [file_bytes $A] "THESIS A"
check_main_layout "$tag saved"
shot ${tag}_saved
check "no vyk folder left" [temp_folders] {}
finish
