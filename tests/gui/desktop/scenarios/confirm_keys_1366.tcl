# The confirm_keys scenario on a 1366x768 screen.
source [file join [file dirname [info script]] confirm_keys.tcl]
