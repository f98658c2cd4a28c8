// texts.h: every text the desktop shows a user, in one place, byte for byte.
// Later windows add theirs here. "\n" is a line break; nothing here is formatted
// except through the named helpers below.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace gui::text {

// Window and frame.
inline constexpr std::string_view WINDOW_TITLE = "Varnel · 桌面版";
inline constexpr std::string_view LINK_FEEDBACK = "反 馈";
inline constexpr std::string_view LINK_HELP = "帮 助";
inline constexpr std::string_view LINK_ABOUT = "关 于";
inline constexpr std::string_view LINK_SEPARATOR = "｜";
inline constexpr std::string_view HEADER_TITLE = "V a r n e l";
inline constexpr std::string_view HEADER_SUBTITLE = "QUILLON · 高校论文格式规范引擎";
inline constexpr std::string_view FOOTER_NOTE = "Varnel · 桌面版 — 本机处理，文件不会上传任何服务器";
inline constexpr std::string_view DOT = "●";
inline constexpr std::string_view BAR_LEFT_AT_BUILD = "Varnel · 桌面版";

// Status line and status bar.
inline constexpr std::string_view STATUS_START = "请按步骤操作";
inline constexpr std::string_view BAR_IDLE_LEFT = "就绪 · Varnel v%s · 本机处理";  // %s: the version
inline constexpr std::string_view BAR_IDLE_RIGHT = "请按步骤操作";
inline constexpr std::string_view BAR_RUNNING_LEFT = "处理中…";
inline constexpr std::string_view BAR_RUNNING_RIGHT = "正在处理";
inline constexpr std::string_view BAR_DONE_LEFT = "已完成";
inline constexpr std::string_view BAR_DONE_RIGHT = "可再处理一篇";
inline constexpr std::string_view BAR_ERROR_LEFT = "出错";
inline constexpr std::string_view BAR_ERROR_RIGHT = "请重试或联系客服";
inline constexpr std::string_view STATUS_DONE = "已完成";
inline constexpr std::string_view STATUS_FIX_DONE = "修正完成，请点击「保存修正后论文」";
inline constexpr std::string_view STATUS_FAILED = "未能完成，请查看提示";
inline constexpr std::string_view STATUS_SAVED = "已保存，可再处理一篇";
inline constexpr std::string_view STATUS_RUNNING_PROFILE = "正在提取学校模板要求…";
inline constexpr std::string_view STATUS_RUNNING_CHECK = "正在检查论文格式…";
inline constexpr std::string_view STATUS_RUNNING_FIX = "正在按学校要求修正论文…";
/// A fix by other rules than the school's: %s is what it follows ("通用规范", "手动格式").
inline constexpr std::string_view STATUS_RUNNING_FIX_BY = "正在按%s修正论文…";
/// The school's requirements set aside in the confirmation, while the step goes on.
inline constexpr std::string_view STATUS_SET_ASIDE_CHECK = "已放弃模板要求，正在按通用规范检查论文…";
inline constexpr std::string_view STATUS_SET_ASIDE_FIX = "已放弃模板要求，正在按通用规范修正论文…";
/// A check whose report was not saved: the result stays in the window.
inline constexpr std::string_view STATUS_REPORT_NOT_SAVED = "检查完成，报告尚未保存";
/// ... and saved later from the result panel.
inline constexpr std::string_view STATUS_REPORT_SAVED = "检查完成，报告已保存";
/// The confirmation closed with its close button or Escape: the step did not run.
inline constexpr std::string_view STATUS_CONFIRM_CLOSED = "已关闭要求确认，本步未运行，可重新开始";
/// A legacy document being converted before the step, and the conversion cancelled.
inline constexpr std::string_view STATUS_CONVERTING = "正在转换…（旧版 Word 文档转为 .docx）";
inline constexpr std::string_view STATUS_CONVERSION_CANCELLED = "已取消转换，本步未运行";
inline constexpr std::string_view CANCEL_CONVERSION = "取消转换";
inline constexpr std::string_view BAR_ERROR_FILE = "请按提示处理文件后重试";

// File card.
inline constexpr std::string_view CARD_FILES = "文件选择";
inline constexpr std::string_view BADGE_OFFLINE = "本机离线";
inline constexpr std::string_view THESIS_ICON = "论";
inline constexpr std::string_view THESIS_TITLE = "待处理论文";
inline constexpr std::string_view MARK_REQUIRED = "必选";
inline constexpr std::string_view THESIS_DESC = "Word 文档 .docx / .doc / .wps";
inline constexpr std::string_view CHOOSE = "选择…";
inline constexpr std::string_view SOURCE_LABEL = "格式来源";
inline constexpr std::string_view SOURCE_TEMPLATE = "使用学校模板";
inline constexpr std::string_view SOURCE_MANUAL = "手动填写格式";
inline constexpr std::string_view TEMPLATE_ICON = "模";
inline constexpr std::string_view TEMPLATE_TITLE = "学校模板";
inline constexpr std::string_view MARK_OPTIONAL = "可选";
inline constexpr std::string_view TEMPLATE_DESC = "用于按学校要求检查 / 修正，更贴合要求";
inline constexpr std::string_view MANUAL_BTN_EMPTY = "手动填写格式要求 ›";
inline constexpr std::string_view MANUAL_BTN_FILLED = "重新填写格式 ›";
inline constexpr std::string_view MANUAL_STATUS_FILLED = "✓ 已填写手动格式（点此修改）";
inline constexpr std::string_view PRIORITY_NOTE = "格式优先级：模板批注 ＞ 样式 ＞ 通用规范；无模板时手动填写";
inline constexpr std::string_view MARK_NOT_CHOSEN = "○";
inline constexpr std::string_view MARK_CHOSEN = "✓";
inline constexpr std::string_view THESIS_NONE = "未选择论文";
inline constexpr std::string_view THESIS_CHOSEN = "论文已选择";
inline constexpr std::string_view TEMPLATE_NONE = "模板未选（可选）";
inline constexpr std::string_view TEMPLATE_CHOSEN = "模板已选择";
/// A chosen template whose requirements the user set aside in the confirmation.
inline constexpr std::string_view MARK_SET_ASIDE = "!";
inline constexpr std::string_view TEMPLATE_SET_ASIDE = "已放弃模板要求，按通用规范处理";
inline constexpr std::string_view UNIT_LINES = "(倍)";  // a confirmation row's unit for a spacing in lines
inline constexpr std::string_view UNIT_AT_LEAST = "(最小值，磅)";  // the same for a least height in points
inline constexpr std::string_view ELLIPSIS = "…";  // stands for the middle of a long file name
inline constexpr std::string_view PROFILE_TEMPLATE = "已载入模板格式";
inline constexpr std::string_view PROFILE_MANUAL = "已填写手动格式";
inline constexpr std::string_view CLEAR = "清除";
inline constexpr std::string_view THREE_LINE = "表格转为学术三线表（顶/底线+表头线，去竖线）";
inline constexpr std::string_view SECTION_SELECT = "壹 · 选择";

// File dialogs.
inline constexpr std::string_view PICK_THESIS = "选择待处理论文";
inline constexpr std::string_view PICK_TEMPLATE = "选择学校模板";
inline constexpr std::string_view FILETYPE_WORD = "Word 文档";
inline constexpr std::string_view FILETYPE_WORD_PATTERNS = "*.docx *.doc *.wps";
inline constexpr std::string_view FILETYPE_TEMPLATE = "Word 文档或模板";
inline constexpr std::string_view FILETYPE_TEMPLATE_PATTERNS = "*.docx *.dotx *.doc *.dot *.wps";
inline constexpr std::string_view FILETYPE_ALL = "所有文件";
inline constexpr std::string_view FILETYPE_ALL_PATTERNS = "*.*";

// Step card and timeline.
inline constexpr std::string_view CARD_STEPS = "处理步骤";
inline constexpr std::string_view SECTION_PROCESS = "贰 · 处理";
inline constexpr std::string_view BTN_BACK = "上一步";
inline constexpr std::string_view BTN_NEXT_AT_BUILD = "下一步";
inline constexpr std::string_view STEP1_TITLE = "提取学校模板要求";
inline constexpr std::string_view STEP2_TITLE = "论文格式检查";
inline constexpr std::string_view STEP3_TITLE = "一键格式修正";
inline constexpr std::string_view STEP1_DESC = "识别字号、页边距与格式规范";
inline constexpr std::string_view STEP2_DESC = "快速定位格式问题与待修正项";
inline constexpr std::string_view STEP3_DESC = "确认后生成符合规范的论文文件";
inline constexpr std::string_view STEP_DONE_MARK = "✔";
inline constexpr std::string_view STEP_FAILED_MARK = "✕";

// Wizard buttons.
inline constexpr std::string_view NEXT_MANUAL_FILLED = "① 使用手动格式";
inline constexpr std::string_view NEXT_MANUAL_EMPTY = "① 填写格式要求";
inline constexpr std::string_view NEXT_TEMPLATE = "① 提取模板要求";
inline constexpr std::string_view NEXT_GENERIC = "① 按通用规范继续";
inline constexpr std::string_view NEXT_CHECK = "② 开始检查";
inline constexpr std::string_view NEXT_FIX = "一键修正";
inline constexpr std::string_view NEXT_EXPORT = "保存修正后论文";
inline constexpr std::string_view NEXT_FINISHED = "完成";
inline constexpr std::string_view BACK_AGAIN = "再处理一篇";

// Step failure boxes.
inline constexpr std::string_view FIX_FAILED_TITLE = "一键修正失败";
inline constexpr std::string_view FIX_FAILED_BODY =
    "一键修正未能完成，论文原文件未被改动。\n\n错误信息：\n%s\n\n完整报错已记录到：\n%s\n\n"
    "请把这段信息与该日志文件发给客服，以便定位原因。";  // %s: the error, then the log path
/// A failed fix whose log was not written: the same box without naming a log file.
inline constexpr std::string_view FIX_FAILED_BODY_NO_LOG =
    "一键修正未能完成，论文原文件未被改动。\n\n错误信息：\n%s\n\n请把这段信息发给客服，以便定位原因。";  // %s: the error
inline constexpr std::string_view STEP_FAILED_TITLE = "处理出错";
// What failed, in Chinese, before a technical error text in a box.
inline constexpr std::string_view ERROR_DETAIL = "错误信息：\n";
inline constexpr std::string_view PROFILE_FAILED_LEAD = "学校模板要求未能提取。";
inline constexpr std::string_view CHECK_FAILED_LEAD = "论文格式检查未能完成，论文原文件未被改动。";
inline constexpr std::string_view SAVE_FAILED_LEAD = "检查报告未能保存。";
inline constexpr std::string_view EXPORT_FAILED_LEAD = "修正后论文未能导出。";
inline constexpr std::string_view FIX_ERROR_LOG = "vyk_fix_error.log";

// Step runner refusals (title, then text).
inline constexpr std::string_view BUSY_TITLE = "正在处理";
inline constexpr std::string_view BUSY_BODY = "上一步还在处理中，请稍候…";
inline constexpr std::string_view MISSING_INPUT_TITLE = "缺少输入";
inline constexpr std::string_view MISSING_INPUT_BODY = "请先选择“待处理论文”。";
inline constexpr std::string_view MANUAL_FIRST_TITLE = "请先填写格式要求";
inline constexpr std::string_view MANUAL_FIRST_BODY =
    "您选择了「手动填写格式」，但尚未填写格式要求。\n\n请点击「手动填写格式要求 ›」按钮，录入标题 / 正文 / 页边距等格式，再继续。";

// Stage actions: boxes, debug entries and file names.
inline constexpr std::string_view NO_TEMPLATE_TITLE = "无需提取学校要求";
inline constexpr std::string_view NO_TEMPLATE_BODY =
    "未选择学校模板，将按通用论文格式规范检查 / 修正。\n\n如需按学校具体要求处理，请点“上一步”回到第①步，先选择学校模板再重做。";
inline constexpr std::string_view PROFILE_SAVED = "学校模板画像已保存：";  // + the profile path
inline constexpr std::string_view PROFILE_EXTRACT_FAILED = "学校模板要求提取失败（模板可能无样式/批注）";
inline constexpr std::string_view DEBUG_ERROR = "[错误] ";
inline constexpr std::string_view DEBUG_REFS_SKIPPED = "[参考文献重排跳过] ";
inline constexpr std::string_view DEBUG_CHECK_REPORT_SKIPPED = "[检查报告生成失败，已跳过] ";
inline constexpr std::string_view DEBUG_CONFIRM_FAILED = "[画像确认失败] ";
inline constexpr std::string_view DEBUG_CONFIRM_ON_MAIN = "[画像确认] 不能在窗口线程中等待确认，已按放弃处理";
inline constexpr std::string_view REFS_NOTE = "\n\n> 参考文献已按 GB/T 7714 自动重排。";
inline constexpr std::string_view DEBUG_TMPDIR_MISSING = "[临时目录不存在，已改用系统默认] TMPDIR=";  // + the value
inline constexpr std::string_view FIX_DIR_FAILED = "无法创建临时工作目录：";  // + the reason
inline constexpr std::string_view PROFILE_FILE_PREFIX = "vyk_profile_";
inline constexpr std::string_view PROFILE_FILE_SUFFIX = ".json";
inline constexpr std::string_view FIX_DIR_PREFIX = "vyk_fix_";
inline constexpr std::string_view FIXED_SUFFIX = "_已修正.docx";
/// The proposed name of an exported fix; %s: the rules it followed.
inline constexpr std::string_view EXPORT_SUFFIX = "_已修正_%s.docx";
inline constexpr std::string_view CHANGE_REPORT_SUFFIX = "_修改报告.docx";
inline constexpr std::string_view CHECK_REPORT_SUFFIX = "_检查报告.docx";
inline constexpr std::string_view REF_REWRITE_SUFFIX = "_ref.docx";

// The help hint closing a failed fix or export: two line breaks first, so it forms a
// paragraph of its own. %s: the support account's name.
inline constexpr std::string_view HELP_HINT_FORMAT = "\n\n遇到问题？看帮助或关注公众号【%s】留言。";

// Check report saving.
inline constexpr std::string_view SAVE_REPORT_TITLE = "选择检查报告保存位置";
/// %s: the rules the check followed ("学校模板", "手动格式", "通用规范").
inline constexpr std::string_view REPORT_SUFFIX = "_格式检查报告_%s.docx";
inline constexpr std::string_view REPORT_FALLBACK_NAME = "report";  // for an empty thesis path
inline constexpr std::string_view DOCX_EXT = ".docx";
inline constexpr std::string_view FILETYPE_DOCX_PATTERN = "*.docx";
inline constexpr std::string_view SAVE_FAILED_TITLE = "保存失败";
inline constexpr std::string_view DEBUG_NO_SAVE_TARGET = "客户未选择保存位置，检查报告未落盘";
/// A save or export target that is a file the run read: %s the target's file name, %s
/// what that file is (one of the input names below).
inline constexpr std::string_view TARGET_REFUSED_TITLE = "不能保存到这里";
inline constexpr std::string_view TARGET_IS_INPUT = "「%s」是%s，保存会把它覆盖。\n\n请换一个文件名或保存位置。";
inline constexpr std::string_view INPUT_THESIS = "原论文文件";
inline constexpr std::string_view INPUT_TEMPLATE = "学校模板文件";
inline constexpr std::string_view INPUT_PROFILE = "本次使用的格式画像";
inline constexpr std::string_view INPUT_CONVERTED = "论文的转换副本";
/// The program's own question before it replaces files: the folder, then one file a line.
inline constexpr std::string_view OVERWRITE_TITLE = "文件已存在";
inline constexpr std::string_view OVERWRITE_BODY = "以下文件已存在，保存将覆盖它们：\n%s\n\n所在位置：%s\n\n确定覆盖吗？";
inline constexpr std::string_view OVERWRITE_ONE_BODY = "以下文件已存在，保存将覆盖它：\n%s\n\n所在位置：%s\n\n确定覆盖吗？";
inline constexpr std::string_view LIST_ITEM = "· %s";

// Fix export.
inline constexpr std::string_view EXPORT_TITLE = "选择修正后论文的保存位置";
inline constexpr std::string_view EXPORT_FALLBACK_NAME = "论文";  // for an empty thesis path
inline constexpr std::string_view NOT_EXPORTED_TITLE = "未导出";
inline constexpr std::string_view NOT_EXPORTED_BODY =
    "未选择保存位置，本次修正结果未导出。\n如需导出，请再点「保存修正后论文」。";
inline constexpr std::string_view EXPORT_FAILED_TITLE = "导出失败";

// Result dialogs.
inline constexpr std::string_view BTN_OPEN_FOLDER = "打开所在文件夹";
inline constexpr std::string_view BTN_DONE = "完成";
inline constexpr std::string_view CHECK_DONE_TITLE = "格式检查完成";
/// %s: the report's path, then what the fix follows ("学校要求", "通用规范", "手动格式").
inline constexpr std::string_view CHECK_DONE_BODY = "检查报告已保存至：\n%s\n\n如需按%s修正论文，请继续第③步。";
inline constexpr std::string_view FIX_DONE_TITLE = "修正完成";
inline constexpr std::string_view FIX_DONE_HEADING = "已为您保存以下文件：\n";
inline constexpr std::string_view FIX_DONE_FIXED = "① 修正后论文：%s";
inline constexpr std::string_view FIX_DONE_CHANGES = "② 修改报告：%s";
inline constexpr std::string_view FIX_DONE_CHECK = "③ 检查报告：%s";
inline constexpr std::string_view FIX_DONE_NOT_MADE = "（本次未生成，可点“再处理一篇”重试）";
inline constexpr std::string_view FIX_DONE_CLOSING = "\n全程在本机完成，原文件未改动。";

// Update offer.
inline constexpr std::string_view UPDATE_TITLE = "发现新版本";
inline constexpr std::string_view UPDATE_BODY = "检测到新版本 v%s（当前 v%s）。\n\n是否前往下载页更新？";  // new, running

// Feedback.
inline constexpr std::string_view FEEDBACK_TITLE = "意见反馈 · Varnel";
inline constexpr std::string_view FEEDBACK_INTRO = "遇到什么问题，或有什么想让我们改的？写下来，我们看得到。";
inline constexpr std::string_view FEEDBACK_EMAIL_CAPTION = "邮箱（选填，方便我们回复您）";
inline constexpr std::string_view FEEDBACK_MESSAGE_CAPTION = "反馈内容（必填）";
inline constexpr std::string_view FEEDBACK_PRIVACY = "我们只收反馈内容，不读取也不上传您的论文。";
inline constexpr std::string_view FEEDBACK_SUBMIT = "提交反馈";
inline constexpr std::string_view FEEDBACK_CANCEL = "取消";
inline constexpr std::string_view FEEDBACK_INVALID_EMAIL = "邮箱格式不对，请检查一下（也可留空）。";
inline constexpr std::string_view FEEDBACK_EMPTY = "请先写点什么再提交吧。";
inline constexpr std::string_view FEEDBACK_SENT = "已收到，谢谢你。";
inline constexpr std::string_view FEEDBACK_MAILTO = "网络没通，已帮你打开邮件客户端，直接发送即可。";
inline constexpr std::string_view FEEDBACK_MAIL_SUBJECT = "Varnel 用户反馈";
inline constexpr std::string_view FEEDBACK_MAIL_FROM = "From: %s\n\n%s";  // e-mail, message
inline constexpr std::string_view FEEDBACK_USER_AGENT = "vyk-desktop/%s";  // version

// Desktop shortcut.
inline constexpr std::string_view SHORTCUT_TITLE = "桌面快捷方式";
inline constexpr std::string_view SHORTCUT_MANUAL = "仅 Windows 正式版支持自动创建；\n可手动：右键主程序 → 发送到 → 桌面快捷方式。";
inline constexpr std::string_view SHORTCUT_FAILED_TITLE = "创建失败";
inline constexpr std::string_view SHORTCUT_FAILED_BODY = "自动创建失败：%s\n\n请手动：右键主程序 → 发送到 → 桌面快捷方式。";

// About window.
inline constexpr std::string_view ABOUT_TITLE = "关于 · Varnel";
inline constexpr std::string_view ABOUT_VERSION = "版本 v%s";
inline constexpr std::string_view ABOUT_TAGLINE = "以学校模板为准绳，为论文格式把脉。";
inline constexpr std::string_view ABOUT_DESC = "标题层级、字体字号、页边距、行距，参考文献与三线表，逐一对照，改至合乎规范。";
inline constexpr std::string_view ABOUT_HEADING = "关于本软件";
inline constexpr std::string_view ABOUT_NOTE_SAFETY = "论文安全 · 所有修正均在本机完成，论文不联网、不上传、不被收集。";
inline constexpr std::string_view ABOUT_NOTE_TEMPLATE = "模板驱动 · 格式要求取自学校模板，批注说明为先，样式定义次之。";

// Help window.
inline constexpr std::string_view HELP_TITLE = "使用帮助 · Varnel";
inline constexpr std::string_view HELP_HEADING = "使 用 帮 助";
inline constexpr std::string_view HELP_LEAD = "将学校模板告知软件，导入论文后依向导循序而行，格式自可妥帖。";
inline constexpr std::string_view HELP_SECTION_USE = "一、怎么用";
inline constexpr std::string_view HELP_SECTION_FAQ = "二、常见问题";
inline constexpr std::string_view HELP_QUESTION_TITLE = "Q%s · %s";  // number, question
inline constexpr std::string_view HELP_SITE_LINK = "前往官网 %s →";    // the site's host name

struct HelpItem {
  std::string_view title, body;
};
inline constexpr HelpItem HELP_STEPS[] = {
    {"1. 导入论文", "在主界面「文件选择」中，先选择论文文件（.docx / .doc / .wps）。导入后软件进入向导模式，引领你完成后续各步。"},
    {"2. 导入学校模板",
     "仍在「文件选择」处，选择学校下发的格式要求文件（Word 模板或格式规范文档均可）。模板若带批注更佳：批注常写明具体要求，"
     "如「一级标题用黑体小二、居中」；软件以批注说明为先，故带批注者修正最贴近学校要求。"},
    {"3. 生成模板画像", "软件读取模板中的格式要求，生成「模板画像」——字体、字号、行距、页边距、标题层级等要素。"},
    {"4. 逐步确认", "软件分步呈现各项设定（标题层级、字体字号、页边距、缩进、行距、参考文献、三线表），逐一过目、确认即可。"},
    {"5. 生成报告", "确认完毕后，软件依模板修正论文，并生成报告，注明改动之处与未能确定之处。"},
};
/// The common questions: question, then answer (the last one's %s: the support account).
inline constexpr HelpItem HELP_QUESTIONS[] = {
    {"什么是「模板驱动」？没有模板可用吗？",
     "可用。未上传模板时，软件以通用规范（通用毕业论文格式）兜底；各校要求不一，上传本校模板，修正方更贴合。"},
    {"什么样的模板最好？一定要带批注吗？",
     "非必带，但带批注的学校官方模板效果最佳。软件定格式时，批注说明优先于样式定义：批注有明确要求则遵批注，"
     "无批注则读样式定义，样式亦无则以通用规范兜底。"},
    {"论文安全吗？会上传吗？", "请放心。所有修正均在本机完成，论文不联网、不上传任何服务器，亦不收集论文内容。"},
    {"学校模板特殊，或修正结果不尽如人意？", "欢迎关注公众号【%s】留言，告知贵校情况，我们协助处理。"},
};
// Profile summary of the confirmation dialog.
inline constexpr std::string_view SUM_MARGINS = "· 页边距：上 %s 下 %s 左 %s 右 %s（厘米）";
inline constexpr std::string_view SUM_MARGINS_FOUND = "· 页边距：已提取";
/// The template's own page setup, which no check or fix applies unless entered below.
inline constexpr std::string_view SUM_MARGINS_NOT_REQUIRED =
    "· 页边距：模板未以批注提出要求，检查与修正以模板页面为准（上 %s 下 %s 左 %s 右 %s 厘米；需要其他值时请在下方填写）";
inline constexpr std::string_view SUM_MARGIN_MISSING = "—";  // a side the record lacks
inline constexpr std::string_view SUM_BODY = "· 正文：%s";
inline constexpr std::string_view SUM_ITEM = "· %s：%s";
inline constexpr std::string_view SUM_JOIN = "，";
inline constexpr std::string_view SUM_FONT = "字体 %s";
inline constexpr std::string_view SUM_ZH_FONT = "中文字体 %s";
inline constexpr std::string_view SUM_EN_FONT = "英文 %s";
inline constexpr std::string_view SUM_EN_DEFAULT = "Times New Roman(默认)";
inline constexpr std::string_view SUM_SIZE = "字号 %s";
inline constexpr std::string_view SUM_INDENT = "首行缩进 %s 字符";
inline constexpr std::string_view SUM_LINE = "行距 %s 磅";  // a height the check cannot read as a spacing
inline constexpr std::string_view SUM_LINE_SPACING = "行距 %s";  // a spacing as the findings name it
inline constexpr std::string_view SUM_ALIGN = "对齐 %s";
inline constexpr std::string_view SUM_BOLD = "加粗";
inline constexpr std::string_view SUM_NOTHING = "（未从模板提取到明确的格式要求，将按通用规范处理。）";

// Profile confirmation dialog.
inline constexpr std::string_view CONFIRM_TITLE = "学校模板要求 · 请确认";
inline constexpr std::string_view CONFIRM_HEADING = "已提取出学校模板的格式要求";
inline constexpr std::string_view CONFIRM_SUBHEADING = "请核对是否与学校规定一致；如有不准，可直接修改后确认。";
inline constexpr std::string_view CONFIRM_NOTE_COMMENTS = "已读取学校模板批注 %s 条 —— 以下要求以【批注】为准（最权威）。";
inline constexpr std::string_view CONFIRM_NOTE_NONE =
    "该模板【未检测到批注】。学校批注是最权威的格式要求；无批注时以下要求来自模板样式定义 / 通用规范，"
    "可能与学校规定有出入，请仔细核对后再确认。";
inline constexpr std::string_view CONFIRM_HINT = "如需修正，直接修改下列项目（留空表示保持提取结果）";
inline constexpr std::string_view CONFIRM_REF_FOUND = "已提取";
inline constexpr std::string_view CONFIRM_REF_MISSING = "未提取（按通用规范检查）";
inline constexpr std::string_view CONFIRM_OK = "确认，使用此要求";
inline constexpr std::string_view CONFIRM_ABANDON = "放弃（不使用画像）";

// Manual entry dialog and flow.
inline constexpr std::string_view MANUAL_TITLE = "手动填写格式要求";
inline constexpr std::string_view MANUAL_HEADING = "没有学校模板？手动录入格式要求";
inline constexpr std::string_view MANUAL_SUBHEADING = "留空的项按通用规范处理；字体可下拉选择，也可直接输入特殊字体。";
inline constexpr std::string_view MANUAL_REF_DEFAULT = "使用 GB/T 7714 默认格式（下方参考文献项无需填写）";
inline constexpr std::string_view MANUAL_REMEMBER = "记住此手动配置";
inline constexpr std::string_view MANUAL_OK = "确定，使用此格式";
inline constexpr std::string_view MANUAL_CANCEL = "取消";
inline constexpr std::string_view MANUAL_BUILD_FAILED_TITLE = "构建失败";
inline constexpr std::string_view MANUAL_BUILD_FAILED = "手动格式画像生成失败：%s";
inline constexpr std::string_view LOG_MANUAL_BUILD_FAILED = "[手动画像构建失败] ";
inline constexpr std::string_view LOG_MANUAL_SAVE_FAILED = "[手动配置保存失败] ";
inline constexpr std::string_view LOG_MANUAL_AUTOLOAD_FAILED = "[手动配置自动载入失败] ";
inline constexpr std::string_view MANUAL_SOURCE = "手动填写格式";
inline constexpr std::string_view MANUAL_CONFIG_FILE = "manual_profile.json";
inline constexpr std::string_view MANUAL_AUTOLOAD_FILE = "vyk_manual_profile_autoload.json";
inline constexpr std::string_view SETTINGS_DIR = ".vyk";

// The rules a result was made by: in file names and the result panel, and as what a
// fix or a step follows.
inline constexpr std::string_view RULES_TEMPLATE = "学校模板";
inline constexpr std::string_view RULES_MANUAL = "手动格式";
inline constexpr std::string_view RULES_GENERIC = "通用规范";
inline constexpr std::string_view FOLLOWS_TEMPLATE = "学校要求";

// The result panel of the step card.
inline constexpr std::string_view RESULT_CHECK = "格式检查（%s）：%s";    // rules, counts
inline constexpr std::string_view RESULT_FIX = "修正后复检（%s）：%s";    // rules, counts
inline constexpr std::string_view RESULT_FIX_SAME_RULES = "修正后复检：%s";  // counts; the rules of the check
inline constexpr std::string_view COUNTS_BY_SEVERITY = "问题 %s 项（高 %s · 中 %s · 低 %s）";
inline constexpr std::string_view COUNTS_TOTAL = "问题 %s 项";
inline constexpr std::string_view COUNTS_NONE = "未检出格式问题";
inline constexpr std::string_view COUNTS_UNKNOWN = "已完成";
inline constexpr std::string_view REPORT_SAVED_AT = "报告已保存：%s";  // file name
inline constexpr std::string_view REPORT_NOT_SAVED = "报告尚未保存";
inline constexpr std::string_view FIX_EXPORTED_AT = "修正后论文已导出：%s";  // file name
inline constexpr std::string_view FIX_NOT_EXPORTED = "修正后论文尚未导出";
inline constexpr std::string_view SAVE_REPORT = "保存报告…";
inline constexpr std::string_view SAVE_REPORT_AGAIN = "另存报告…";
/// After a fix: the changes it made and what is left for the student.
inline constexpr std::string_view FIX_CHANGES = "已自动修改 %s 处";  // count
inline constexpr std::string_view FIX_LEFT_BY_HAND = "其余 %s 项需您对照检查报告手动处理";  // count
inline constexpr std::string_view FIX_NOTHING_LEFT = "复检未发现需手动处理的问题";
inline constexpr std::string_view OPEN_OUTPUT_FOLDER = "打开输出文件夹";

// Questions before results are lost (title, then text).
inline constexpr std::string_view DISCARD_TITLE = "结果尚未保存";
/// %s: what the user is about to do, then the results it drops, one a line.
inline constexpr std::string_view DISCARD_BODY = "%s将丢弃以下结果：\n%s\n\n确定继续吗？";
inline constexpr std::string_view UNSAVED_FIX = "尚未导出的修正后论文";
inline constexpr std::string_view UNSAVED_REPORT = "尚未保存的检查报告";
inline constexpr std::string_view ACTION_OTHER_THESIS = "更换论文";
inline constexpr std::string_view ACTION_OTHER_TEMPLATE = "更换学校模板";
inline constexpr std::string_view ACTION_SWITCH_SOURCE = "切换格式来源";
inline constexpr std::string_view ACTION_NEW_MANUAL = "使用新的手动格式";
inline constexpr std::string_view ACTION_BACK = "返回上一步";
inline constexpr std::string_view ACTION_AGAIN = "再处理一篇";
inline constexpr std::string_view ACTION_CLEAR_PROFILE = "清除已载入的格式要求";
inline constexpr std::string_view CLOSE_TITLE = "确认关闭";
inline constexpr std::string_view CLOSE_RUNNING = "正在处理中，关闭窗口将中止当前步骤，论文原文件不受影响。";
inline constexpr std::string_view CLOSE_UNSAVED = "关闭窗口将丢弃以下结果：\n%s";
inline constexpr std::string_view CLOSE_ASK = "确定关闭吗？";

// A picked file the program cannot use, and documents the engines could not read. %s:
// the file's name. Each says what is wrong, then what to do.
inline constexpr std::string_view FILE_REFUSED_TITLE = "无法使用此文件";
inline constexpr std::string_view NOT_WORD_THESIS =
    "「%s」不是 Word 文档，本软件只能处理 .docx、.doc 和 .wps 格式的论文。\n\n"
    "请选择论文的 Word 文件；其他格式的论文请先用 Word 或 WPS 打开，另存为 .docx 后再选择。";
inline constexpr std::string_view NOT_WORD_TEMPLATE =
    "「%s」不是 Word 文档或模板，本软件只能读取 .docx、.dotx、.doc、.dot 和 .wps 格式的学校模板。\n\n"
    "请选择学校下发的 Word 模板；其他格式请先用 Word 或 WPS 打开，另存为 .docx 后再选择。";
inline constexpr std::string_view FAULT_PASSWORD =
    "%s「%s」设有打开密码，本软件无法读取。\n\n请用 Word 打开它，取消打开密码后另存为 .docx，再重新选择。";
inline constexpr std::string_view FAULT_OLE_NAMED_DOCX =
    "%s「%s」的扩展名是 .docx，内容却不是 .docx：它可能设有打开密码，或是改了扩展名的旧版 .doc 文件。\n\n"
    "请用 Word 或 WPS 打开它（如有密码请先取消），另存为 .docx 后重新选择。";
inline constexpr std::string_view FAULT_NOT_DOCX =
    "%s「%s」不是有效的 .docx 文件，可能是改了扩展名的其他文件，也可能已经损坏。\n\n"
    "请用 Word 或 WPS 打开它，另存为 .docx 后重新选择。";
inline constexpr std::string_view FAULT_DAMAGED =
    "%s「%s」已损坏或不完整（常见于下载或拷贝中断），无法读取。\n\n"
    "请用 Word 或 WPS 打开它（Word 会尝试修复），另存为新的 .docx 后重新选择；若打不开，请找回完好的原文件。";
inline constexpr std::string_view FAULT_NO_BODY =
    "%s「%s」里没有 Word 文档的正文，不是 Word 文档。\n\n请重新选择 Word 文件（.docx、.doc 或 .wps）。";
inline constexpr std::string_view FAULT_STRICT =
    "%s「%s」是 Word 的「Strict Open XML」格式，本软件暂不支持。\n\n"
    "请用 Word 打开它，另存为「Word 文档 (*.docx)」后重新选择。";
/// A picked file the first look could not read, for a reason none of the above: %s the
/// noun and the name, then the technical text follows.
inline constexpr std::string_view FILE_UNREADABLE_LEAD = "%s「%s」无法读取。";
inline constexpr std::string_view FAULT_UNREADABLE =
    "%s「%s」打不开：文件可能已被移动、删除，或没有读取权限。\n\n请确认文件还在原处，再重新选择。";
inline constexpr std::string_view NOUN_THESIS = "论文";
inline constexpr std::string_view NOUN_TEMPLATE = "学校模板";

/// `format` with each "%s" replaced, in order, by the next argument.
std::string fill(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace gui::text
