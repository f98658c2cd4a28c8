# The real_bad_files scenario on a 1024x768 screen.
source [file join [file dirname [info script]] real_bad_files_1366.tcl]
