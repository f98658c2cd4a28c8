# Resizing keeps the two cards equal; wheel turns scroll a canvas by both event kinds.
source $env(VYK_GUI_TEST_LIB)
settle

wm geometry . 1040x700
settle
set left [winfo width .body.left]
set right [winfo width .body.right]
check "columns equal at the minimum width" [expr {$left + 12}] $right
check_true "columns at least 470 px" {$right >= 470}
check "fonts keep their table sizes" [font configure F_BODY -size] 12
check "scale clamped to 1.0" [state cur_scale] 1.0

wm geometry . 1400x880
settle
check "columns stay equal when widened" [expr {[winfo width .body.left] + 12}] [winfo width .body.right]
check_true "both columns widened" {[winfo width .body.right] > $right}

set note [w _tpl_info]
check "note canvas 4 px taller than its body" [winfo height $note] [expr {[winfo reqheight [w tpl_body]] + 4}]

# Button captions set the button's width in wide-character units.
check "next width follows its caption" [[w _next_btn] cget -width] 18

toplevel .scroll
canvas .scroll.c -height 100 -scrollregion {0 0 100 2000} -yscrollincrement 10
pack .scroll.c
::vyk::bind_wheel .scroll.c .scroll.c
settle
proc top {} { return [lindex [.scroll.c yview] 0] }
check "starts at the top" [top] 0.0
event generate .scroll.c <MouseWheel> -delta -120
settle
check_true "wheel towards the user scrolls down" {[top] > 0}
set down [top]
event generate .scroll.c <Button-4>
settle
check_true "button 4 scrolls up" {[top] < $down}
event generate .scroll.c <Button-5>
settle
check "button 5 scrolls down again" [top] $down
shot resize_and_wheel
finish
