# The dialogs_fit_1366 scenario on a 1024x768 screen.
source [file join [file dirname [info script]] dialogs_fit_1366.tcl]
