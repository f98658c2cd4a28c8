# The real_unicode_path_1366 scenario on a 1024x768 screen.
source [file join [file dirname [info script]] real_unicode_path_1366.tcl]
