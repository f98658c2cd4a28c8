# The step_outcomes scenario on a 1366x768 screen.
source [file join [file dirname [info script]] step_outcomes.tcl]
