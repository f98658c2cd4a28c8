# The convert_once scenario on a 1366x768 screen.
source [file join [file dirname [info script]] convert_once.tcl]
