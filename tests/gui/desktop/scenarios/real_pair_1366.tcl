# A real thesis with its own school's template, through the program's engines: the
# confirmation shows the sizes as the template holds them (DHU 12 pt and 1.5 lines, BUPT
# 10.5 pt and 1.2 lines), each line spacing in the unit its row names and only the
# margins the steps use, fits the screen and scrolls over its fields; the check's counts
# stay in the window although its save is cancelled; the fix follows the school's
# requirements and its files are named after them. At 1366x768 the DHU pair (.docx
# template); at 1024x768 (the _1024 scenario) the BUPT thesis with the BUPT template
# saved as .dotx.
source $env(VYK_GUI_TEST_LIB)
settle
set tag $env(VYK_GUI_SCENARIO)
set corpus [file normalize [file join $::repo_root .. shared corpus-real]]
if {[string match *_1024 $tag]} {
    set pair {R-bupt-master-app-usage.docx T-bupt-undergrad-styles.dotx 10.5 正文行距(倍) 1.2}
} else {
    set pair {R-dhu-delivery-system.docx T-dhu-undergrad.docx 12 正文行距(倍) 1.5}
}
lassign $pair thesis_name tpl_name body_size spacing_label spacing

set dir [file join $env(TMPDIR) 论文]
file mkdir $dir
set thesis [file join $dir $thesis_name]
file copy [file join $corpus $thesis_name] $thesis
set ::open_answers [list $thesis [file join $corpus $tpl_name]]
[w _thesis_box].row.btn invoke
[w _template_box].row.btn invoke
check "template taken" [state template_path] [file join $corpus $tpl_name]
check_true "profile finished" {[next_step]}
check "profile: no error" [state errored] false

set ::statuses {}
trace add variable ::status_var write {apply {args { lappend ::statuses $::status_var }}}
set ::seen 0
proc confirm_when_asked {} {
    if {[catch {w _confirm_dlg} top] || ![winfo exists $top]} { after 100 confirm_when_asked; return }
    settle
    set form $top.body.canvas.form
    set canvas $top.body.canvas
    check "body size as the template holds it" [$form.w1 get] $::body_size
    check "spacing row in its unit" [$form.l2 cget -text] $::spacing_label
    check "spacing value" [$form.w2 get] $::spacing
    foreach i {11 12 13 14} {
        check "margin row [$form.l$i cget -text]: only what the steps use" [$form.w$i get] ""
    }
    check_true "the summary names the template's own page setup as not applied" \
        {[string first [flat "模板未以批注提出要求"] [flat [$top.sum.txt get 1.0 end]]] >= 0}
    check_true "the note fits its box" {[winfo reqwidth $top.note.text] <= [winfo width $top.note]}
    # The wheel over a field scrolls the form; over the alignment list it changes nothing.
    set align [$form.w6 get]
    set before [lindex [$canvas yview] 0]
    event generate $form.w6 <Button-5>
    event generate $form.l3 <Button-5>
    event generate $form.w0 <Button-5>
    update
    check_true "the wheel over fields scrolls the form" {[lindex [$canvas yview] 0] > $before}
    check "the wheel leaves the alignment as it was" [$form.w6 get] $align
    $canvas yview moveto 0
    shot ${::tag}_confirm
    set ::seen 1
    $top.btns.ok invoke
}
after 100 confirm_when_asked
set ::save_answers [list ""]
check_true "check finished" {[next_step]}
check "check: no error" [state errored] false
check "confirmed" $::seen 1
check "report held" [state report_held] true
check_true "the panel shows the real counts" {[regexp {^格式检查（学校模板）：问题[0-9]+项} [flat [[w result_panel].l0 cget -text]]]}
shot ${tag}_checked

set ::statuses {}
check_true "fix finished" {[next_step]}
check "fix: no error" [state errored] false
check "the fix follows the school's requirements" [lindex $::statuses 0] "正在按学校要求修正论文…"
set stem [file rootname $thesis_name]
set fixed [file join $dir ${stem}_已修正_学校模板.docx]
set ::save_answers [list $fixed]
press_modal_later 1
[w _next_btn] invoke
settle
set save [lrange [lindex [dialogs_of tk_getSaveFile] end] 1 end]
check "export proposal" [dict get $save -initialfile] [file tail $fixed]
check "saved" [state fix_phase] saved
foreach f [list $fixed [file join $dir ${stem}_已修正_学校模板_检查报告.docx]] {
    check "[file tail $f] is a sound package" [catch {exec unzip -tq $f}] 0
}
check "the thesis is untouched" [exec cmp -s $thesis [file join $corpus $thesis_name]; set _ 0] 0
shot ${tag}_saved
check "no vyk folder left" [lsearch -all -inline [temp_folders] *vyk_fix_*] {}
finish
