# The set_aside scenario on a 1024x768 screen.
source [file join [file dirname [info script]] set_aside_1366.tcl]
