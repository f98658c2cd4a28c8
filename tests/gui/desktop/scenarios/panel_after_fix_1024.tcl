# The panel_after_fix scenario on a 1024x768 screen.
source [file join [file dirname [info script]] panel_after_fix.tcl]
