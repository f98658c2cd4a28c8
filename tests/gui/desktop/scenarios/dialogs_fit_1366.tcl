# Both profile dialogs on a small screen: inside the work area (the screen less 72 px for
# a task bar and title bar) with every button whole; the confirmation shows its whole
# summary with line spacings in the unit its labels name, and setting the profile aside
# takes the profile box away. The _1024 scenario runs this on a 1024x768 screen.
source $env(VYK_GUI_TEST_LIB)
settle
set tag $env(VYK_GUI_SCENARIO)

proc inside_work_area {top} {
    set bottom [expr {[winfo rooty $top] + [winfo height $top]}]
    return [expr {[winfo rootx $top] >= 0 && [winfo rooty $top] >= 0
        && [winfo rootx $top] + [winfo width $top] <= [winfo screenwidth $top]
        && $bottom <= [winfo screenheight $top] - 72}]
}

proc manual_seen {} {
    set top [w _manual_dlg]
    settle
    check "manual dialog inside the work area" [inside_work_area $top] 1
    check "manual dialog buttons whole" [cut_buttons $top.btns] {}
    shot ${::tag}_manual
    $top.btns.cancel invoke
}
[w _mode_manual] invoke
after 400 manual_seen
[w _manual_btn] invoke
settle
[w _mode_template] invoke
settle

choose_thesis_and_template
set p [file join $env(TMPDIR) profile_full.json]
write_file $p [encoding convertto utf-8 {{"comment_count": 2,
 "spec": {"page": {"top_cm": "2.5", "bottom_cm": "2.5", "left_cm": "3", "right_cm": "2.5"}},
 "levels": {"body": {"zh_font": "宋体", "sz": 24, "indent_chars": 2, "line_val": 360, "line_rule": "auto"},
  "1": {"zh_font": "黑体", "sz": 32}, "2": {"zh_font": "黑体", "sz": 28}, "3": {"zh_font": "黑体", "sz": 24},
  "abstract": {"zh_font": "宋体", "sz": 24, "line_val": 360, "line_rule": "auto"},
  "keywords": {"zh_font": "黑体"}, "toc": {"zh_font": "宋体"}, "reference": {"zh_font": "宋体"},
  "title": {"zh_font": "黑体"}, "table": {"zh_font": "宋体"}, "figure": {"zh_font": "宋体"},
  "footnote": {"zh_font": "宋体"}}}}]
::vyk::call _set_profile_path $p
::vyk::call _update_profile_box
::vyk::call _on_step_done 0 profile
settle
check "profile box before" [mapped profile_box] 1

proc confirm_seen {} {
    set top [w _confirm_dlg]
    settle
    check "confirmation inside the work area" [inside_work_area $top] 1
    check "confirmation buttons whole" [cut_buttons $top.btns] {}
    set txt $top.sum.txt
    set lines [split [$txt get 1.0 "end -1c"] "\n"]
    check_true "a long summary" {[llength $lines] >= 10}
    check "the whole summary in view" [$txt yview] {0.0 1.0}
    check_true "body spacing in lines" {[string first [flat "行距 1.5 倍"] [flat [$txt get 1.0 end]]] >= 0}
    set form $top.body.canvas.form
    # The unit is the row's: its label says lines, its entry holds the number of lines.
    check "body spacing row label" [$form.l2 cget -text] "正文行距(倍)"
    check "body spacing row in lines" [$form.w2 get] "1.5"
    check "abstract spacing row label" [$form.l20 cget -text] "摘要正文行距(倍)"
    check "abstract spacing row in lines" [$form.w20 get] "1.5"
    shot ${::tag}_confirm
    $top.btns.abandon invoke
}
after 400 confirm_seen
check_true "check finished" {[next_step]}
check "set aside" [state profile_abandoned] true
check "profile box gone with the profile" [mapped profile_box] 0
check_main_layout "$tag after the check"
check "no vyk folder left" [temp_folders] {}
finish
