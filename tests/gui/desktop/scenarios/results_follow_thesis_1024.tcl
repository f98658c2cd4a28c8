# The same as results_follow_thesis_1366, on a 1024x768 screen.
source [file join [file dirname [info script]] results_follow_thesis_1366.tcl]
