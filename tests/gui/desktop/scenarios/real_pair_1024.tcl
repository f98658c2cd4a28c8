# The real_pair scenario on a 1024x768 screen, with the BUPT pair and its .dotx template.
source [file join [file dirname [info script]] real_pair_1366.tcl]
