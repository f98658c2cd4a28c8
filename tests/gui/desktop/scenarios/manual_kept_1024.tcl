# The manual_kept scenario on a 1024x768 screen.
source [file join [file dirname [info script]] manual_kept_1366.tcl]
