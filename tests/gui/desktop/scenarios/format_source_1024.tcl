# The format_source scenario on a 1024x768 screen.
source [file join [file dirname [info script]] format_source.tcl]
