# A thesis and a template in a folder named with characters beyond U+FFFF (𠮷, an emoji)
# through all three steps with the program's engines, the fixed thesis saved into the
# same folder: every path reaches the engines and the disk whole.
source $env(VYK_GUI_TEST_LIB)
settle

set dir [file join $env(TMPDIR) "𠮷野😀 论文"]
file mkdir $dir
set thesis [file join $dir "张𠮷😀.docx"]
set tpl [file join $dir "模板😀.docx"]
file copy [file join $::repo_root examples thesis.docx] $thesis
file copy [file join $::repo_root examples template.docx] $tpl
set ::open_answers [list $thesis $tpl]
[w _thesis_box].row.btn invoke
[w _template_box].row.btn invoke
settle
check "thesis path whole" [state thesis_path] $thesis
check "template path whole" [state template_path] $tpl
check "thesis name shown whole" [text_of _thesis_name] "张𠮷😀.docx"

proc confirm_when_asked {} {
    if {![catch {w _confirm_dlg} top] && [winfo exists $top]} {
        $top.btns.ok invoke
        return
    }
    after 100 confirm_when_asked
}
after 100 confirm_when_asked

set report [file join $dir "报告😀.docx"]
foreach mode {profile check fix} {
    if {$mode eq "check"} { set ::save_answers [list $report] ; press_modal_later 1 }
    check_true "$mode: finished" {[next_step]}
    check "$mode: no error" [state errored] false
}
check "check report saved beside the thesis" [file exists $report] 1
check "fixed" [state fix_phase] fixed
shot real_unicode_path_fixed

set fixed [file join $dir "张𠮷😀_已修正.docx"]
set ::save_answers [list $fixed]
press_modal_later 1
[w _next_btn] invoke
settle
check "saved" [state fix_phase] saved
foreach f [list $fixed [file join $dir "张𠮷😀_已修正_修改报告.docx"] [file join $dir "张𠮷😀_已修正_检查报告.docx"]] {
    check "[file tail $f] written" [file exists $f] 1
    check "[file tail $f] is a sound package" [catch {exec unzip -tq $f}] 0
}
check "no vyk folder left" [temp_folders] {}
shot real_unicode_path_saved
finish
