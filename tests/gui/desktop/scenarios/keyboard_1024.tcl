# The keyboard scenario on a 1024x768 screen.
source [file join [file dirname [info script]] keyboard.tcl]
