# The example thesis and template through all three steps with the program's engines,
# then "再处理一篇" from the command.
source $env(VYK_GUI_TEST_LIB)
settle

set ::open_answers [list [file join $::repo_root examples thesis.docx] [file join $::repo_root examples template.docx]]
::vyk::call _pick_input
::vyk::call _pick_template
settle

# The first check asks once for the template profile's confirmation: confirmed unchanged.
set ::confirmations 0
proc confirm_when_asked {} {
    if {![catch {w _confirm_dlg} top] && [winfo exists $top]} {
        incr ::confirmations
        $top.btns.ok invoke
        return
    }
    after 100 confirm_when_asked
}
after 100 confirm_when_asked

foreach {step mode} {0 profile 1 check 2 fix} {
    ::vyk::call _run_step
    check_true "$mode: finished" {[wait_until {[state running] eq "false" && [mapped progress] == 0}]}
    check "$mode: no error" [state errored] false
    check "$mode: next enabled" [[w _next_btn] cget -state] normal
}
check "confirmed once" $::confirmations 1
check "step index" [state step_index] 2
check "phase" [state fix_phase] fixed
check "profile box" [mapped profile_box] 1
check "status" $::status_var "修正完成，请点击「保存修正后论文」"
shot real_three_steps_done

set dir [state fix_work_dir]
check_true "work directory" {[string match "vyk_fix_*" [file tail $dir]]}
set docs [lsort [glob -nocomplain -directory $dir *.docx]]
check "three documents" [llength $docs] 3
foreach d $docs {
    check "[file tail $d] is a sound package" [catch {exec unzip -tq $d}] 0
}
check "names" [lsort [lmap d $docs {file tail $d}]] [lsort {thesis_已修正.docx thesis_修改报告.docx thesis_检查报告.docx}]

# The user owns the three-line switch now; the reset gives it back to the profile.
set ::three_line_var 0
::vyk::call _on_three_line_toggle
# Neither the fixed thesis was exported nor the check's report saved (its dialog was
# cancelled): the reset asks before they go.
set ::yes_no_answers {yes}
::vyk::call _reset_wizard
settle
set q [lrange [last_dialog] 1 end]
check "the reset asks" [dict get $q -title] "结果尚未保存"
check "and names both results" [flat [dict get $q -message]] \
    [flat "再处理一篇将丢弃以下结果：· 尚未导出的修正后论文· 尚未保存的检查报告确定继续吗？"]
set fresh [::vyk::texts]
foreach f {_thesis_name _template_name _thesis_dot _thesis_lbl _tpl_dot _tpl_lbl} {
    check "$f start text" [text_of $f] [dict get $fresh $f]
    check "$f muted" [fg_of $f] "#666666"
}
check "input mode kept" [state input_mode] template
check "switch back on" $::three_line_var 1
check "switch follows the profile again" [state three_line_touched] false
check "fix results dropped" [state fix_work_dir] ""
check "step 1 again" [state step_index] 0
check "status after reset" $::status_var "请按步骤操作"
shot real_reset
finish
