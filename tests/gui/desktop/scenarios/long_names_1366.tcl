# The long_names_1024 scenario on a 1366x768 screen.
source [file join [file dirname [info script]] long_names_1024.tcl]
