# Without the assets folder the window still opens, just without its own icon.
source $env(VYK_GUI_TEST_LIB)
settle
check "window opened" [winfo ismapped .] 1
check "no icon photo" [catch {w _icon_photo}] 1
check "wizard drawn" [text_of _next_btn] "① 按通用规范继续"
finish
