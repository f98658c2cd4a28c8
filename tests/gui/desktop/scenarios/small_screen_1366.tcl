# On a 1366x768 screen the window asks for 86 % by 88 % of it.
source $env(VYK_GUI_TEST_LIB)
settle
check "window width" [winfo width .] 1174
check "window height" [winfo height .] 675
check "minimum size" [wm minsize .] {1040 660}
check "fonts keep their sizes at this width" [font configure F_TITLE -size] 20
# Every control of the file card stays on screen; the status bar, packed after the
# body, is what a 768-pixel screen gives up first.
set chk [w _three_line_chk]
check "three-line switch fully visible" [expr {[winfo rooty $chk] + [winfo height $chk] <= [winfo rooty .] + 675}] 1
check "footer visible" [expr {[winfo height .foot.note] > 10}] 1
shot small_screen_1366
finish
