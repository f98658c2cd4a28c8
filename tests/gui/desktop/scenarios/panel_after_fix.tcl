# The result panel after a fix: how many changes were made and what is left for the
# student, the whole file name on hover, a way back to the output folder once the result
# box is closed; a report saved from the panel puts the status line right; "清除" drops
# the loaded template; the step card's own label is whole. Run at 1366x768 and 1024x768.
source $env(VYK_GUI_TEST_LIB)
settle
set tag $env(VYK_GUI_SCENARIO)

# "清除" beside the loaded template: the template and its profile go, and stay gone.
choose_thesis_and_template
check_true "profile finished" {[next_step]}
set profile [state profile_path]
check "the profile box shows" [mapped profile_box] 1
check_true "the profile was written" {[file exists $profile]}
[w profile_box].clear invoke
settle
check "the template is dropped" [state template_path] ""
check "so is its profile" [state profile_path] ""
check "and its file" [file exists $profile] 0
check "the box is gone" [mapped profile_box] 0
check "back at step 1" [state step_index] 0
check "the rules are the generic ones" [state rules] 通用规范
shot ${tag}_cleared

# Check (its save dialog cancelled), then "保存报告…" from the panel.
check_true "profile again" {[next_step]}
check_true "check finished" {[next_step]}
check "the report waits" $::status_var "检查完成，报告尚未保存"
set dir [file join $env(TMPDIR) 输出]
file mkdir $dir
set ::save_answers [list [file join $dir 论文_格式检查报告_通用规范.docx]]
press_modal_later 1
[w result_save] invoke
settle
check "the status line follows the save" $::status_var "检查完成，报告已保存"

# The fix: the panel says what it changed and what is left to the student.
check_true "fix finished" {[next_step]}
set lines {}
foreach l [lsort [winfo children [w result_panel]]] {
    if {[string match *.l? $l] && [winfo manager $l] eq "grid"} { lappend lines [flat [$l cget -text]] }
}
check_true "the change count is shown" {[lsearch $lines [flat "已自动修改 5 处；其余 9 项需您对照检查报告手动处理"]] >= 0}

# Exported under a long name, the result box closed: the name is cut, whole on hover, and
# the panel leads back to the folder.
set long [file join $dir 张三的本科毕业论文（终稿）第二次修改版_已修正_通用规范.docx]
set ::save_answers [list $long]
press_modal_later 1
[w _next_btn] invoke
settle
check "exported" [state fix_phase] saved
set exported ""
foreach l [winfo children [w result_panel]] {
    if {[string match *.l? $l] && [string match "修正后论文已导出*" [$l cget -text]]} { set exported $l }
}
check_true "the export line is shown" {$exported ne ""}
check_true "its name is cut" {[string first … [$exported cget -text]] >= 0}
event generate $exported <Enter> -x 5 -y 5
settle
check "the tip shows the whole path" [.vyk_tip.l cget -text] $long
shot ${tag}_name_tip
event generate $exported <Leave>
settle
check "the tip goes" [winfo exists .vyk_tip] 0
check "the folder button is offered" [winfo manager [w result_folder]] grid
check "its caption" [[w result_folder] cget -text] 打开输出文件夹
[w result_folder] invoke
settle
check "it opens the output folder" [string trim [encoding convertfrom utf-8 [file_bytes [file join $env(HOME) xdg-open.log]]]] $dir

# The step card's label is whole at every width.
set mark [w _step_counter]
set card [winfo parent [winfo parent $mark]]
set label $card.mark
check "the card label is mapped" [winfo ismapped $label] 1
puts "card label: [winfo height $label]/[winfo reqheight $label] at [winfo rooty $label], card [winfo rooty $card]+[winfo height $card]"
check_true "and whole" {[winfo height $label] >= [winfo reqheight $label]
    && [winfo rooty $label] + [winfo height $label] <= [winfo rooty $card] + [winfo height $card]}
shot ${tag}_panel_after_fix
finish
