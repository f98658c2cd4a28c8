# Closing the window while LibreOffice converts a .doc thesis: the close is asked and
# agreed to; what the window leaves behind is examined by close_conversion_test.
source $env(VYK_GUI_TEST_LIB)
settle
set doc [file join $env(TMPDIR) 论文.doc]
file copy $env(VYK_LEGACY_DOC) $doc  ;# a real .doc, made by the test program
set ::open_answers [list $doc]
::vyk::call _pick_input
::vyk::call _on_step_done 0 profile
::vyk::call _run_step
proc converting {} {
    set dirs [glob -nocomplain -types d -directory $::env(TMPDIR) vyk_conv_*]
    if {![llength $dirs]} { return "" }
    set dir [lindex $dirs 0]
    if {[catch {exec pgrep -f -- $dir}]} { return "" }
    return $dir
}
check_true "the conversion runs" {[wait_until {[converting] ne ""} 60000]}
puts "converting: [converting]"
flush stdout
if {$::failures} { set ::vyk::exit_code 1 }
set ::yes_no_answers {yes}
uplevel #0 [wm protocol . WM_DELETE_WINDOW]
