# The close_asks scenario on a 1024x768 screen.
source [file join [file dirname [info script]] close_asks_1366.tcl]
