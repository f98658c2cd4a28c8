# A TMPDIR that names no directory: the desktop starts all the same, on the system's
# default temporary directory, and says so in its debug list.
source $env(VYK_GUI_TEST_LIB)
settle
check "the variable is dropped" [info exists env(TMPDIR)] 0
check_true "noted in the debug list" {[string first "\[临时目录不存在，已改用系统默认\] TMPDIR=" [::vyk::dump]] >= 0}
check "the window is up" [winfo ismapped .] 1
shot missing_tmpdir
finish
