# The side_windows scenario on a 1024x768 screen: the About and Help windows break their
# lines the Chinese way there too.
source [file join [file dirname [info script]] side_windows.tcl]
