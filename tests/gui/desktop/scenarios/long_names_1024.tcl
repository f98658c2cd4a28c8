# A thesis and a template with long names on a 1024x768 screen: each row keeps its
# "选择…" button whole, the name is cut in the middle (its end kept) and the whole
# name shows in a tip while the pointer is over it.
source $env(VYK_GUI_TEST_LIB)
settle
set long "关于高等院校本科毕业论文格式规范自动检查与一键修正方法的研究与实现𠮷😀终稿.docx"
set thesis [file join $env(TMPDIR) $long]
set tpl [file join $env(TMPDIR) "某某大学本科毕业设计（论文）撰写规范与格式模板二〇二六年修订版.docx"]
write_file $thesis ""
write_file $tpl ""
set ::open_answers [list $thesis $tpl]
[w _thesis_box].row.btn invoke
[w _template_box].row.btn invoke
settle
check_main_layout "long names"
foreach {field box path} [list _thesis_name _thesis_box $thesis _template_name _template_box $tpl] {
    set btn [w $box].row.btn
    check "$field: button keeps its caption" [$btn cget -text] "选择…"
    check_true "$field: button whole" {[winfo width $btn] >= [winfo reqwidth $btn]}
    set shown [text_of $field]
    check_true "$field: cut in the middle" {[string first "…" $shown] > 0 && [string match "*.docx" $shown]}
    set label [w $field]
    check_true "$field: fits its row" {[winfo reqwidth $label] <= [winfo width [winfo parent $label]]}
    event generate $label <Enter>
    settle
    check "$field: the whole name on hover" [.vyk_tip.l cget -text] [file tail $path]
    event generate $label <Leave>
    settle
    check "$field: tip gone" [winfo exists .vyk_tip] 0
}
check "path kept whole" [state thesis_path] $thesis
event generate [w _thesis_name] <Enter>
shot long_names
finish
