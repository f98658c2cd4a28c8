# The small_screen_1366 scenario on a 1024 screen.
source [file join [file dirname [info script]] small_screen_1366.tcl]
