# The results_kept scenario on a 1024x768 screen.
source [file join [file dirname [info script]] results_kept_1366.tcl]
