# A new window on a 1920x1080 screen: size, theme, fonts, styles, wizard and texts.
source $env(VYK_GUI_TEST_LIB)
settle

check "window width" [winfo width .] 1180
check "window height" [winfo height .] 880
check "title" [wm title .] "Varnel · 桌面版"
check "theme" [ttk::style theme use] clam
check "title font" [font actual F_TITLE -family] "Noto Serif CJK SC"
check "body font" [font actual F_BODY -family] "Noto Sans CJK SC"
check "primary background map" [ttk::style map Primary.TButton -background] {active #8a382b disabled #c8a79f}
check "primary foreground map" [ttk::style map Primary.TButton -foreground] {disabled #f5e9e6}
check "ghost background map" [ttk::style map Ghost.TButton -background] {active #efe9db disabled #f4f0e6}

check "counter" [text_of _step_counter] "1 / 3"
check "next caption" [text_of _next_btn] "① 按通用规范继续"
check "next enabled" [[w _next_btn] cget -state] normal
check "back caption" [text_of _prev_btn] "上一步"
check "back disabled" [[w _prev_btn] cget -state] disabled
check "step 1 current" [[w _step_circle.0] cget -fg] "#46586f"
check "step 2 pending" [[w _step_circle.1] cget -fg] "#8b8378"
check "manual bar unmapped" [mapped _manual_frame] 0
check "profile box unmapped" [mapped profile_box] 0
check "progress unmapped" [mapped progress] 0
check "template row mapped" [mapped _template_box] 1

dict for {field want} [::vyk::texts] {
    check "text of $field" [text_of $field] $want
}
check "header title" [text_of header_title] "V a r n e l"
check "header subtitle" [text_of header_subtitle] "QUILLON · 高校论文格式规范引擎"
check "status line" [set ::status_var] "请按步骤操作"
check "bar left" [text_of bar_left] "就绪 · Varnel v1.3.170 · 本机处理"
check "bar right" [text_of bar_right] "请按步骤操作"
check "thesis mark" [text_of _thesis_dot] "○"
check "template label" [text_of _tpl_lbl] "模板未选（可选）"
check "three-line ticked" [set ::three_line_var] 1

check_true "icon photo set" {[catch {w _icon_photo}] == 0}
# No window manager reparents the window here: its toolkit wrapper carries the title.
set icon [exec xprop -name [wm title .] _NET_WM_ICON]
check_true "window carries the icon" {[string match "*Icon (128 x 128)*" $icon]}
check "state" [state step_index] 0

# Links react on press and on hover; their fonts are fixed, not the scaled ones.
event generate .top.help <Enter>
check "link hover colour" [.top.help cget -fg] "#33465c"
event generate .top.help <Leave>
check "link colour back" [.top.help cget -fg] "#46586f"
event generate .top.about <ButtonPress-1>
set about [lindex [lsearch -all -inline [winfo children .] .about*] end]
check "about link opened the About window on press" [wm title $about] "关于 · Varnel"
destroy $about
check "link font fixed" [.top.about cget -font] "KaiTi 13"

# A failing C++ command reports to Tcl instead of tearing the window down.
check "unknown method refused" [catch {::vyk::call no_such_method} msg] 1
check "refusal message" $msg "no such method: no_such_method"
check "bad step index refused" [catch {::vyk::call _on_step_done x profile}] 1

# A background error goes to standard error, not to Tk's dialog.
after 0 {error "background failure"}
settle
check "no error dialog" [winfo exists .bgerrorDialog] 0
check "window still up" [winfo ismapped .] 1

shot fresh_window
finish
