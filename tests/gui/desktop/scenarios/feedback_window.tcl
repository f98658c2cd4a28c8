# The feedback window: its statuses on the status line, and a submission that cannot
# reach the service opening the mail client with the prefilled message.
source $env(VYK_GUI_TEST_LIB)
settle

::vyk::call _feedback_dialog
set fb [lindex [lsearch -all -inline [winfo children .] .feedback*] end]
check "title" [wm title $fb] "意见反馈 · Varnel"
check "transient over the main window" [wm transient $fb] .
set in $fb.inner
proc status {} { return [set ::vyk::feedback_status($::fb)] }

$in.buttons.submit invoke
check "empty message" [status] "请先写点什么再提交吧。"
check "empty colour" [$in.status cget -fg] "#a0402f"

$in.email insert 0 "not-an-address"
$in.buttons.submit invoke
check "invalid e-mail first" [status] "邮箱格式不对，请检查一下（也可留空）。"

$in.email delete 0 end
$in.email insert 0 "  a@b.cn "
$in.msg insert 1.0 "你好 there\nline two"
$in.buttons.submit invoke
check "no service: the mail client" [status] "网络没通，已帮你打开邮件客户端，直接发送即可。"
check "mail colour" [$in.status cget -fg] "#666666"
after 300
set f [open [file join $env(HOME) xdg-open.log]]
set link [string trim [read $f]]
close $f
check "mailto link" $link "mailto:support@example.invalid?subject=Varnel%20%E7%94%A8%E6%88%B7%E5%8F%8D%E9%A6%88&body=From%3A%20a%40b.cn%0A%0A%E4%BD%A0%E5%A5%BD%20there%0Aline%20two"
check "window stays open with the text" [string trim [$in.msg get 1.0 end]] "你好 there\nline two"
shot feedback_mailto
$in.buttons.cancel invoke
check "cancel closes it" [winfo exists $fb] 0
finish
