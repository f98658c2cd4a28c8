# The profile confirmation dialog before a check: the comment note, a confirmation
# with a correction, a least line height said and kept as one, a style's own line height
# said by its rule, and "放弃" that sets the
# profile aside (its close button, which does not, is the confirm_keys scenario's).
source $env(VYK_GUI_TEST_LIB)
settle

choose_thesis_and_template

proc profile_with {count {spacing {"line_val": 20}}} {
    set p [file join $::env(TMPDIR) profile_$count.json]
    set f [open $p wb]
    puts -nonewline $f [encoding convertto utf-8 "{\"comment_count\": $count, \"levels\": {\"body\": {\"zh_font\": \"宋体\", \"sz\": 24, \"indent_chars\": 2, $spacing}}}"]
    close $f
    return $p
}

proc wait_for {cond} {
    for {set i 0} {$i < 100} {incr i} {
        if {[uplevel #0 [list expr $cond]]} return
        after 50
        update
    }
    error "timed out waiting for $cond"
}

# Step 2 (check) with a ready profile that has comments.
set p3 [profile_with 3]
::vyk::call _set_profile_path $p3
::vyk::call _on_step_done 0 profile
settle

proc seen_with_comments {} {
    set top [w _confirm_dlg]
    check "title" [wm title $top] "学校模板要求 · 请确认"
    check "green note" [$top.note cget -bg] "#eef4ea"
    check "note text" [flat [$top.note.text cget -text]] [flat "已读取学校模板批注 3 条 —— 以下要求以【批注】为准（最权威）。"]
    check "summary" [flat [$top.sum.txt get 1.0 "end -1c"]] \
        [flat "· 正文：字体 宋体，英文 Times New Roman(默认)，字号 12，首行缩进 2 字符，行距 固定值20磅"]
    set form $top.body.canvas.form
    check "body font row" [$form.w0 get] 宋体
    check "reference row" [$form.w15 get] "未提取（按通用规范检查）"
    shot confirm_dialog_comments
    $form.w2 delete 0 end
    $form.w2 insert 0 22
    $top.btns.ok invoke
}
# Runs the step with `answer` scheduled to answer its dialog (it sets ::dialog_seen),
# waits until the step has ended confirmed and gives the profile file's text.
proc confirmed_profile {what answer path} {
    set ::dialog_seen 0
    after 300 $answer
    [w _next_btn] invoke
    wait_for {$::dialog_seen && [state running] eq "false"}
    settle
    check "$what: confirmed" [state profile_confirmed] true
    set f [open $path rb]; set body [encoding convertfrom utf-8 [read $f]]; close $f
    return $body
}
set body [confirmed_profile "with comments" {set ::dialog_seen 1; seen_with_comments} $p3]
check_true "line spacing written" {[string first {"line_val": "22"} $body] >= 0}
check_true "made exact" {[string first {"line_rule": "exact"} $body] >= 0}

# Goes back a step and loads the profile at `path` for the template anew; the dialog
# open now is the old one the next step's must differ from.
proc load_profile {path} {
    ::vyk::call _go_prev
    settle
    set ::open_answers [list $::tpl]
    [w _template_box].row.btn invoke
    ::vyk::call _set_profile_path $path
    settle
    set ::old_dialog [w _confirm_dlg]
}
# The dialog the step opened, once it stands (`retry` is called again until then): ""
# while it is not there yet.
proc new_dialog {retry} {
    if {[catch {w _confirm_dlg} top] || $top eq $::old_dialog || ![winfo exists $top]} {
        after 100 $retry
        return ""
    }
    set ::dialog_seen 1
    return $top
}

# The spacing the dialog `top` names in its summary (the body's line `summary`) and on
# its row (`label`, `value`).
proc check_spacing {top what summary label value} {
    check "$what: summary" [flat [$top.sum.txt get 1.0 "end -1c"]] [flat $summary]
    set form $top.body.canvas.form
    check "$what: row label" [$form.l2 cget -text] $label
    check "$what: row value" [$form.w2 get] $value
}

# A least height ("at least 25 pt") is said as one, in the summary and on its row, and
# stays one when corrected.
set p1 [profile_with 1 {"line_rule": "atLeast", "line_val": 25}]
load_profile $p1
proc seen_at_least {} {
    set top [new_dialog seen_at_least]
    if {$top eq ""} return
    check_spacing $top "least height" \
        "· 正文：字体 宋体，英文 Times New Roman(默认)，字号 12，首行缩进 2 字符，行距 最小值25磅" "正文行距(最小值，磅)" 25
    shot confirm_dialog_at_least
    set form $top.body.canvas.form
    $form.w2 delete 0 end
    $form.w2 insert 0 22
    $top.btns.ok invoke
}
set body [confirmed_profile "least height" seen_at_least $p1]
check_true "least height: corrected value written" {[string first {"line_val": "22"} $body] >= 0}
check_true "least height: still a least height" {[string first {"line_rule": "atLeast"} $body] >= 0}

# Where the profile asks no spacing, the template style's own line height is said by the
# rule the style counts it in: 1.5 lines, in the summary and on its row, not 18 points.
set pr [file join $::env(TMPDIR) profile_style_line.json]
set f [open $pr wb]
puts -nonewline $f [encoding convertto utf-8 {{"comment_count": 2, "body": {"font": "宋体", "line": "360", "lineRule": ""}}}]
close $f
load_profile $pr
proc seen_style_line {} {
    set top [new_dialog seen_style_line]
    if {$top eq ""} return
    check_spacing $top "style line" "· 正文：字体 宋体，英文 Times New Roman(默认)，行距 1.5倍行距" "正文行距(倍)" 1.5
    shot confirm_dialog_style_line
    $top.btns.ok invoke
}
set body [confirmed_profile "style line" seen_style_line $pr]
check_true "style line: nothing written" {[string first {"line_val"} $body] < 0}

# A fresh template profile without comments, set aside with "放弃".
::vyk::call _go_prev
settle
set p0 [profile_with 0]
set ::open_answers [list $tpl]
[w _template_box].row.btn invoke
::vyk::call _set_profile_path $p0
settle
proc seen_without_comments {} {
    set top [w _confirm_dlg]
    check "red note" [$top.note cget -bg] "#fbeae8"
    check_true "red note text" {[string match "该模板【未检测到批注】*" [$top.note.text cget -text]]}
    shot confirm_dialog_no_comments
    $top.btns.abandon invoke
}
set ::dialog_seen 0
after 300 {set ::dialog_seen 1; seen_without_comments}
[w _next_btn] invoke
wait_for {$::dialog_seen && [state running] eq "false"}
settle
check "abandoned" [state profile_abandoned] true
check "generic rules" [state profile_path] ""
check "file untouched" [file size $p0] [file size [profile_with 0]]

# The next step asks nothing.
set ::dialog_seen 0
after 300 {if {[winfo exists [w _confirm_dlg]]} {set ::dialog_seen 1; destroy [w _confirm_dlg]}}
[w _next_btn] invoke
wait_for {[state running] eq "false"}
after 400
update
check "no dialog after abandoning" $::dialog_seen 0

finish
