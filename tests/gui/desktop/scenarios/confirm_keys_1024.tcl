# The confirm_keys scenario on a 1024x768 screen.
source [file join [file dirname [info script]] confirm_keys.tcl]
