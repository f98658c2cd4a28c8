# A size and a margin corrected in the profile confirmation are what the saved check
# report's "学校模板画像摘要" shows, above the findings that demand them: the example
# template asks for 三号 first-level headings and a 2.5 cm top margin; the user corrects
# them to 小二 and 3.2 cm before the check, with the program's engines; the fix that
# follows reports the same values in its check report and sets the corrected margin.
source $env(VYK_GUI_TEST_LIB)
settle

set dir [file join $env(TMPDIR) 论文]
file mkdir $dir
set thesis [file join $dir 论文.docx]
file copy [file join $::repo_root examples thesis.docx] $thesis
set ::open_answers [list $thesis [file join $::repo_root examples template.docx]]
[w _thesis_box].row.btn invoke
[w _template_box].row.btn invoke
check_main_layout "start"

check_true "profile: finished" {[next_step]}
check "profile: no error" [state errored] false

# The confirmation: the rows as the template gives them, then the two corrections.
set ::corrected 0
proc correct_when_asked {} {
    if {[catch {w _confirm_dlg} top] || ![winfo exists $top]} {
        after 100 correct_when_asked
        return
    }
    set form $top.body.canvas.form
    check "size row label" [$form.l5 cget -text] 一级标题字号
    check "size row as extracted" [$form.w5 get] 16
    check "top margin row label" [$form.l11 cget -text] "页边距 上(厘米)"
    check "top margin row as extracted" [$form.w11 get] 2.5
    $form.w5 delete 0 end
    $form.w5 insert 0 小二
    $form.w11 delete 0 end
    $form.w11 insert 0 3.2
    settle
    # The corrected rows in view for the shot.
    $top.body.canvas yview moveto [expr {double([winfo y $form.l5] - 4) / [winfo height $form]}]
    settle
    check "confirmation: buttons whole" [cut_buttons $top] {}
    shot real_corrected_summary_confirm
    set ::corrected 1
    $top.btns.ok invoke
}
after 100 correct_when_asked

set report [file join $dir 论文_格式检查报告.docx]
set ::save_answers [list $report]
press_modal_later 1
check_true "check: finished" {[next_step]}
check "check: no error" [state errored] false
check "corrected in the dialog" $::corrected 1
check "report saved" [file exists $report] 1

# The saved report's text, one line per paragraph.
proc report_lines {path} {
    set f [open |[list unzip -p $path word/document.xml] r]
    fconfigure $f -encoding utf-8
    set xml [read $f]
    close $f
    set lines {}
    foreach p [regexp -all -inline {<w:p[ >].*?</w:p>} $xml] {
        set text ""
        foreach {- t} [regexp -all -inline {<w:t(?: [^>]*)?>([^<]*)</w:t>} $p] { append text $t }
        lappend lines [string map {&amp; & &lt; < &gt; > &quot; \"} $text]
    }
    return $lines
}
set lines [report_lines $report]
set start [lsearch -glob $lines "学校模板画像摘要*"]
check_true "summary in the report" {$start >= 0}
set summary [lrange $lines $start [expr {$start + 7}]]
set level1 [lsearch -inline -glob $summary "• 一级标题：*"]
set margins [lsearch -inline -glob $summary "• 页边距：*"]
check_true "first level shows the corrected size" {[string match "*｜ 字号 18（手动填写） ｜*" $level1]}
check_true "margins show the corrected top" {[string match "• 页边距：上 3.20cm ｜ 下 2.50cm ｜ 左 3.00cm ｜ 右 2.50cm*" $margins]}
check_true "no finding demands the old top margin" {[lsearch -glob $lines "*上边应为 2.5*"] < 0}
check_true "a finding demands the corrected size" {[lsearch -glob $lines "*字号应为 18pt（手动填写）*"] >= 0}
check_true "a finding demands the corrected top margin" {[lsearch -glob $lines "*页边距上边应为 3.2*"] >= 0}

# The summary as the report shows it, over the window for the screenshot: as wide as the
# window less a margin on each side and as tall as its lines wrapped to that width, its
# bottom just above the status bar, so that it stays inside the window on any screen.
toplevel .report_view
wm title .report_view [file tail $report]
text .report_view.t -wrap word -font F_SMALL -padx 6 -pady 4
pack .report_view.t -fill both -expand 1
.report_view.t insert end [join $summary \n]
set view_x [expr {[winfo rootx .] + 20}]
set view_w [expr {[winfo width .] - 40}]
set view_top [expr {[winfo rooty .] + 120}]
set view_bottom [expr {[winfo rooty .bar] - 8}]
wm geometry .report_view ${view_w}x[expr {$view_bottom - $view_top}]+${view_x}+${view_top}
settle
set frame_px [expr {2 * ([.report_view.t cget -pady] + [.report_view.t cget -borderwidth] + [.report_view.t cget -highlightthickness])}]
set view_h [expr {[.report_view.t count -ypixels 1.0 end] + $frame_px}]
check_true "summary view: its lines fit between the header and the status bar" {$view_h <= $view_bottom - $view_top}
wm geometry .report_view ${view_w}x${view_h}+${view_x}+[expr {max($view_top, $view_bottom - $view_h)}]
settle
check_true "summary view: inside the window, above the status bar" {[winfo rootx .report_view] >= [winfo rootx .]
    && [winfo rootx .report_view] + [winfo width .report_view] <= [winfo rootx .] + [winfo width .]
    && [winfo rooty .report_view] + [winfo height .report_view] <= [winfo rooty .bar]}
check "summary view: every line shown" [.report_view.t yview] {0.0 1.0}
shot real_corrected_summary_report
destroy .report_view
check_main_layout "checked"

# The fix runs with the same corrected profile, and its reports say so too.
check_true "fix: finished" {[next_step]}
check "fix: no error" [state errored] false
set fixed [file join $dir 论文_已修正.docx]
set ::save_answers [list $fixed]
press_modal_later 1
[w _next_btn] invoke
settle
check "fix saved" [state fix_phase] saved
set lines [report_lines [file join $dir 论文_已修正_检查报告.docx]]
check "check report of the fix: first level shows the corrected size" \
    [string match "*｜ 字号 18（手动填写） ｜*" [lsearch -inline -glob $lines "• 一级标题：*"]] 1
check "check report of the fix: margins show the corrected top" \
    [string match "• 页边距：上 3.20cm ｜ 下 2.50cm ｜ 左 3.00cm ｜ 右 2.50cm*" [lsearch -inline -glob $lines "• 页边距：*"]] 1
# The change report's table, a cell a paragraph: the top margin went to the corrected value.
set lines [report_lines [file join $dir 论文_已修正_修改报告.docx]]
set at [lsearch $lines 上边距]
check "change report: top margin row" [lrange $lines [expr {$at - 3}] $at] {页边距 2.50cm 3.20cm 上边距}
check_main_layout "saved"
check "no vyk folder left" [temp_folders] {}
finish
