# The file pickers: paths land unchanged whatever they hold; cancelling changes nothing.
source $env(VYK_GUI_TEST_LIB)
settle

set thesis "$env(TMPDIR)/my draft \[v2\] \$HOME 毕业论文.docx"
set ::open_answers [list $thesis]
[w _thesis_box].row.btn invoke
check "thesis dialog title" [dict get [lrange [last_dialog] 1 end] -title] "选择待处理论文"
check "thesis dialog types" [dict get [lrange [last_dialog] 1 end] -filetypes] {{{Word 文档} {*.docx *.doc *.wps}} {所有文件 *.*}}
check "thesis path unchanged" [state thesis_path] $thesis
check "thesis name" [text_of _thesis_name] "my draft \[v2\] \$HOME 毕业论文.docx"
check "thesis name colour" [fg_of _thesis_name] "#222222"
check "thesis mark" [text_of _thesis_dot] "✓"
check "thesis mark colour" [fg_of _thesis_dot] "#5f7d5c"
check "thesis label" [text_of _thesis_lbl] "论文已选择"
check "thesis label colour" [fg_of _thesis_lbl] "#222222"
check "wizard caption unchanged" [text_of _next_btn] "① 按通用规范继续"

set ::open_answers [list "$env(TMPDIR)/学校 模板.docx"]
[w _template_box].row.btn invoke
check "template dialog title" [dict get [lrange [last_dialog] 1 end] -title] "选择学校模板"
check "template name" [text_of _template_name] "学校 模板.docx"
check "template label" [text_of _tpl_lbl] "模板已选择"
check "template mark" [text_of _tpl_dot] "✓"
check "next follows the template" [text_of _next_btn] "① 提取模板要求"
shot pickers_chosen

set before [::vyk::dump]
set ::open_answers [list "" ""]
[w _thesis_box].row.btn invoke
[w _template_box].row.btn invoke
check "cancel changes no state" [::vyk::dump] $before
check "cancel keeps the thesis name" [text_of _thesis_name] "my draft \[v2\] \$HOME 毕业论文.docx"
check "two more dialogs were shown" [llength $::dialog_log] 4
finish
