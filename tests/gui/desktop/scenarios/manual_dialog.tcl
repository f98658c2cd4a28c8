# The manual entry dialog: its preset Latin font, the reference switch hiding the
# reference detail rows, and a remembered confirmation.
source $env(VYK_GUI_TEST_LIB)
settle
[w _mode_manual] invoke
settle

# Grid rows 52 to 64 (0-based) are the reference details; 65 is the margin band.
proc detail_widgets {form} {
    set out {}
    for {set row 52} {$row <= 64} {incr row} {
        foreach kind {s l c h} {
            if {[winfo exists $form.$kind$row]} { lappend out $form.$kind$row }
        }
    }
    return $out
}

proc in_dialog {} {
    set top [w _manual_dlg]
    set form $top.body.canvas.form
    check "title" [wm title $top] "手动填写格式要求"
    check "global Latin font preset" [$form.c1 get] "Times New Roman"
    check "remember box starts unticked" [set [$top.btns.remember cget -variable]] 0
    check "reference switch unticked" [set [$form.c51 cget -variable]] 0
    shot manual_dialog

    set details [detail_widgets $form]
    check "detail widgets found" [llength $details] 34
    set all_shown 1
    foreach x $details { if {[winfo manager $x] ne "grid"} { set all_shown 0 } }
    check "details shown while unticked" $all_shown 1
    set band_y [lindex [grid bbox $form 0 65] 1]

    $form.c53 set 黑体
    $form.c60 set 小四
    $form.c51 invoke
    settle
    set none_shown 1
    foreach x $details { if {[winfo manager $x] ne ""} { set none_shown 0 } }
    check "details hidden while ticked" $none_shown 1
    check_true "margin band moved up" {[lindex [grid bbox $form 0 65] 1] < $band_y}
    check "margin band shown" [winfo manager $form.s65] grid
    shot manual_dialog_ref_default

    $form.c51 invoke
    settle
    check "details back" [winfo manager $form.c53] grid
    check "contents kept" [$form.c53 get] 黑体
    $form.c51 invoke
    $top.btns.remember invoke
    $top.btns.ok invoke
}

after 400 in_dialog
[w _manual_btn] invoke
settle

set dump [::vyk::dump]
check "no reference detail keys" [regexp {"ref_[ti]_} $dump] 0
check_true "default switch kept" {[string first {"ref_use_default":true} $dump] >= 0}
check_true "global font kept" {[string first {"global_en_font":"Times New Roman"} $dump] >= 0}
check "remember flag" [state manual_remember] true
check "form filled" [state manual_filled] true
check "button caption" [text_of _manual_btn] "重新填写格式 ›"
check "next caption" [text_of _next_btn] "① 使用手动格式"
set cfg [file join $env(HOME) .vyk manual_profile.json]
set f [open $cfg rb]; set bytes [read $f]; close $f
check "remembered on one line" [string first "\n" $bytes] -1
check "remembered bytes" [encoding convertfrom utf-8 $bytes] \
    {{"values": {"global_en_font": "Times New Roman", "ref_use_default": true}, "remember": true}}
check_true "profile written" {[file isfile [state profile_path]]}

# Cancelling changes nothing.
proc cancel_dialog {} {
    set top [w _manual_dlg]
    check "remember box starts ticked" [set [$top.btns.remember cget -variable]] 1
    check "reference switch restored" [set [$top.body.canvas.form.c51 cget -variable]] 1
    $top.body.canvas.form.c4 set 宋体
    $top.btns.cancel invoke
}
set before [::vyk::dump]
after 400 cancel_dialog
[w _manual_btn] invoke
settle
check "cancel changes nothing" [::vyk::dump] $before
finish
