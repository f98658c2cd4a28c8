# The small_screen_1366 scenario on a 1280 screen.
source [file join [file dirname [info script]] small_screen_1366.tcl]
