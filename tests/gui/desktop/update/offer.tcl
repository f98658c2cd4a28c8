# The launch version check's offer, as the window shows it. The test serving the version
# writes VYK_OFFER_HIT once it has answered; this script then reports on standard output
# the question asked (or none) and what the opener was given, or, with VYK_OFFER_CLOSE,
# closes the main window while the service still holds the request.
source $env(VYK_GUI_TEST_LIB)
proc tk_messageBox {args} {
    lappend ::dialog_log $args
    return yes
}
# A first start on a fresh machine may spend seconds building the font cache.
set waited 0
while {![file exists $env(VYK_OFFER_HIT)] && $waited < 20000} { after 50; update; incr waited 50 }
if {[info exists env(VYK_OFFER_CLOSE)]} {
    puts "closing at [clock milliseconds]"
    flush stdout
    destroy .
    return
}
# The answer arrives through the post queue within moments of the reply.
set waited 0
while {![llength $::dialog_log] && $waited < 1500} { after 50; update; incr waited 50 }
foreach d $::dialog_log { puts "question: [dict get $d -title] | [dict get $d -message]" }
after 300
set log [file join $env(HOME) xdg-open.log]
if {[file exists $log]} {
    set f [open $log]
    puts "opened: [string trim [read $f]]"
    close $f
}
finish
