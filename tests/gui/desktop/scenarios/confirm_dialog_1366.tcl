# The confirm_dialog scenario on a 1366x768 screen.
source [file join [file dirname [info script]] confirm_dialog.tcl]
