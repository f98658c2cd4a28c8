# About and Help at their minimum widths: every wrapping label follows the page, no text
# is cut at the sides, the pages hold their blocks, the wheel scrolls once per notch, and
# a window closed at once leaves the main window working.
source $env(VYK_GUI_TEST_LIB)
settle

proc newest {pattern} { return [lindex [lsearch -all -inline [winfo children .] $pattern] end] }
proc labels {page} {
    set out {}
    foreach w [winfo children $page] { if {[winfo class $w] eq "Label"} { lappend out $w } }
    return $out
}
# Every label lies inside the page and got the width it asked for: nothing is cut.
proc check_uncut {name page} {
    set pw [winfo width $page]
    foreach l [labels $page] {
        if {[$l cget -text] eq ""} continue
        set x [winfo x $l]
        check_true "$name: [$l cget -text] inside the page" {$x >= 0 && $x + [winfo width $l] <= $pw}
        check_true "$name: [$l cget -text] not cut" {[winfo reqwidth $l] <= [winfo width $l]}
    }
}

# ---- About ---------------------------------------------------------------------------
event generate .top.about <ButtonPress-1>
event generate .top.about <ButtonPress-1>
check "each click opens one more About" [llength [lsearch -all [winfo children .] .about*]] 2
set about [newest .about*]
check "about title" [wm title $about] "关于 · Varnel"
check "about minimum size" [wm minsize $about] {520 560}
wm geometry $about 520x600
settle
after 600
settle
set page $about.page_cv.inner
check "page as wide as its canvas" [winfo width $page] [winfo width $about.page_cv]
check "scroll bar shown" [winfo ismapped $about.page_sb] 1
set wrapped 0
foreach l [labels $page] {
    set wl [$l cget -wraplength]
    if {$wl != 0} {
        incr wrapped
        check "about wrap of [$l cget -text]" $wl [expr {[winfo width $page] - 88}]
    }
}
check "four About blocks wrap" $wrapped 4
set texts [lmap l [labels $page] {$l cget -text}]
check "about blocks in order" [lrange $texts 0 2] [list "V a r n e l" "版本 v1.3.170" "以学校模板为准绳，为论文格式把脉。"]
check_uncut about $page
shot about_min
foreach w [lsearch -all -inline [winfo children .] .about*] { destroy $w }

# ---- Help ----------------------------------------------------------------------------
event generate .top.help <ButtonPress-1>
set help [newest .help*]
check "help title" [wm title $help] "使用帮助 · Varnel"
check "help minimum size" [wm minsize $help] {680 560}
wm geometry $help 680x600
settle
after 600
settle
set page $help.page_cv.inner
set steps {}
set questions {}
foreach l [labels $page] {
    set t [$l cget -text]
    if {[regexp {^[1-9]\. } $t]} { lappend steps [string range $t 0 1] }
    if {[regexp {^Q([0-9]) · } $t -> n]} { lappend questions $n }
    if {[$l cget -wraplength] != 0} {
        check "help wrap of [string range $t 0 8]" [$l cget -wraplength] [expr {[winfo width $page] - 80}]
    }
}
check "five usage steps" $steps {1. 2. 3. 4. 5.}
check "questions Q1 to Q4" $questions {1 2 3 4}
check_uncut help $page
shot help_min

# One wheel notch over a deep label scrolls the page 40 px, once.
set cv $help.page_cv
$cv yview moveto 0
settle
set deep [lindex [labels $page] end-2]
set before [$cv canvasy 0]
event generate $deep <Button-5>
settle
check "button 5 over a deep label scrolls 40 px" [expr {[$cv canvasy 0] - $before}] 40.0
event generate $cv <Button-4>
settle
check "button 4 on the canvas scrolls back" [$cv canvasy 0] $before
event generate $cv <MouseWheel> -delta 0
settle
check "a zero delta scrolls nothing" [$cv canvasy 0] $before
shot help_scrolled
destroy $help

# Closed at once, before the delayed re-syncs: the main window keeps working.
event generate .top.help <ButtonPress-1>
destroy [newest .help*]
event generate .top.about <ButtonPress-1>
destroy [newest .about*]
after 700
settle
::vyk::call _on_step_done 0 profile
settle
check "main window still answers" [text_of _step_counter] "2 / 3"
finish
