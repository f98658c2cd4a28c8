# Files the program cannot use are refused when they are picked, with a Chinese message
# that says what is wrong and what to do: a text file, a truncated .docx, and a file named
# .docx that is a password-protected or legacy (OLE2) document. The template dialog lists
# the school's .dotx, which is taken and read. With the program's engines, at 1366x768
# and (through _1024) at 1024x768.
source $env(VYK_GUI_TEST_LIB)
settle
set tag $env(VYK_GUI_SCENARIO)
set corpus [file normalize [file join $::repo_root .. shared corpus-real]]

set dir [file join $env(TMPDIR) 论文]
file mkdir $dir
set good [file join $dir 论文.docx]
file copy [file join $::repo_root examples thesis.docx] $good
set bytes [file_bytes $good]
write_file [file join $dir 论文.txt] "这是一篇论文的纯文本"
write_file [file join $dir 下载中断.docx] [string range $bytes 0 [expr {[string length $bytes] / 2}]]
write_file [file join $dir 加密论文.docx] "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1[string repeat \0 504]"

set ::open_answers [list $good]
[w _thesis_box].row.btn invoke
set filetypes [dict get [lrange [lindex [dialogs_of tk_getOpenFile] end] 1 end] -filetypes]
check "the thesis dialog offers Word documents" [lindex $filetypes 0] {{Word 文档} {*.docx *.doc *.wps}}

set cases {
    论文.txt "「论文.txt」不是 Word 文档，本软件只能处理 .docx、.doc 和 .wps 格式的论文。"
    下载中断.docx "论文「下载中断.docx」已损坏或不完整（常见于下载或拷贝中断），无法读取。"
    加密论文.docx "论文「加密论文.docx」的扩展名是 .docx，内容却不是 .docx：它可能设有打开密码，或是改了扩展名的旧版 .doc 文件。"
}
set plan {}
foreach {name says} $cases { lappend plan [list ok ${tag}_refused_[file rootname $name]] }
with_boxes $plan {
foreach {name says} $cases {
    set ::open_answers [list [file join $dir $name]]
    [w _thesis_box].row.btn invoke
    settle
    set box [lrange [lindex [dialogs_of tk_messageBox] end] 1 end]
    check "$name: refused" [dict get $box -title] "无法使用此文件"
    check "$name: what is wrong" [string first [flat $says] [flat [dict get $box -message]]] 0
    check_true "$name: what to do" {[string first "另存为" [dict get $box -message]] >= 0
        || [string first "请选择" [dict get $box -message]] >= 0}
    check "$name: the good thesis stays chosen" [state thesis_path] $good
}
}

# The template dialog, as the toolkit shows it over a folder of templates: the .dotx is
# listed, a text file is not.
set shown [file join $env(TMPDIR) 模板]
file mkdir $shown
foreach t {T-bupt-undergrad-styles.dotx T-bupt-undergrad-styles.docx T-dhu-undergrad.docx} {
    file copy [file join $corpus $t] $shown
}
write_file [file join $shown 格式说明.txt] "说明"
set ::real_open $shown
set ::real_open_shot ${tag}_template_dialog
[w _template_box].row.btn invoke
settle
set filetypes [dict get [lrange [lindex [dialogs_of tk_getOpenFile] end] 1 end] -filetypes]
check "the template dialog offers templates too" [lindex $filetypes 0] {{Word 文档或模板} {*.docx *.dotx *.doc *.dot *.wps}}
set dotx [file join $corpus T-bupt-undergrad-styles.dotx]
set ::open_answers [list $dotx]
[w _template_box].row.btn invoke
check "the .dotx is taken" [state template_path] $dotx
check_true "its requirements are read" {[next_step]}
check "no error" [state errored] false
check "its profile is loaded" [mapped profile_box] 1
shot ${tag}_dotx_read
finish
