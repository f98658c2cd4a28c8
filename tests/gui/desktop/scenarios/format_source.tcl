# The format-source switch and the profile box.
source $env(VYK_GUI_TEST_LIB)
settle

set tpl "$env(TMPDIR)/模板 A.docx"
set ::open_answers [list $tpl]
[w _template_box].row.btn invoke
set profile [file join $env(TMPDIR) profile.json]
set f [open $profile w]; puts $f {{"tables": {"threeLine": false}}}; close $f
::vyk::call _set_profile_path $profile
::vyk::call _update_profile_box
settle
check "box shown with a profile" [mapped profile_box] 1
check "box text" $::profile_info_var "已载入模板格式"
check "profile's three-line choice" $::three_line_var 0

[w _mode_manual] invoke
settle
check "manual mode" [state input_mode] manual
check "manual bar mapped" [mapped _manual_frame] 1
check "template row unmapped" [mapped _template_box] 0
check "manual bar caption" [text_of _manual_btn] "手动填写格式要求 ›"
check "manual bar colour" [[w _manual_btn] cget -bg] "#e3a93b"
check "profile kept in manual mode" [state profile_path] $profile
check "box still shown" [mapped profile_box] 1
check "template stays chosen" [text_of _tpl_lbl] "模板已选择"
check "next asks for the form" [text_of _next_btn] "① 填写格式要求"
shot manual_mode

[w _mode_template] invoke
settle
check "template mode" [state input_mode] template
check "manual bar unmapped" [mapped _manual_frame] 0
check "template row mapped" [mapped _template_box] 1
check_true "template row pady 2 2" {[dict get [pack info [w _template_box]] -pady] in {2 {2 2}}}
check "template row after the source row" [lsearch [pack slaves [winfo parent [w _template_box]]] [w _template_box]] \
    [expr {[lsearch [pack slaves [winfo parent [w _template_box]]] [w _mode_frame]] + 1}]
check "profile emptied" [state profile_path] ""
check "box hidden" [mapped profile_box] 0
check "three-line back to ticked" $::three_line_var 1
shot template_mode_again

::vyk::call _set_profile_path $profile
::vyk::call _update_profile_box
set ::open_answers [list $tpl]
[w _template_box].row.btn invoke
settle
check "same template keeps the box" [mapped profile_box] 1
check "same template keeps the profile" [state profile_path] $profile

set ::open_answers [list "$env(TMPDIR)/模板 B.docx"]
[w _template_box].row.btn invoke
settle
check "another template hides the box" [mapped profile_box] 0
check "another template drops the profile" [state profile_path] ""

[w _three_line_chk] invoke
check "three-line click mirrored" [state three_line] false
check "three-line click remembered" [state three_line_touched] true

::vyk::call _open_site
settle
after 300
set log [file join $env(HOME) xdg-open.log]
check_true "site opened through xdg-open" {[file exists $log]}
finish
