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
inline constexpr std::string_view STEP_FAILED_TITLE = "处理出错";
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
inline constexpr std::string_view FIX_DIR_FAILED = "无法创建临时工作目录：";  // + the reason
inline constexpr std::string_view PROFILE_FILE_PREFIX = "vyk_profile_";
inline constexpr std::string_view PROFILE_FILE_SUFFIX = ".json";
inline constexpr std::string_view FIX_DIR_PREFIX = "vyk_fix_";
inline constexpr std::string_view FIXED_SUFFIX = "_已修正.docx";
inline constexpr std::string_view CHANGE_REPORT_SUFFIX = "_修改报告.docx";
inline constexpr std::string_view CHECK_REPORT_SUFFIX = "_检查报告.docx";
inline constexpr std::string_view REF_REWRITE_SUFFIX = "_ref.docx";

// The help hint closing a failed fix or export: two line breaks first, so it forms a
// paragraph of its own. %s: the support account's name.
inline constexpr std::string_view HELP_HINT_FORMAT = "\n\n遇到问题？看帮助或关注公众号【%s】留言。";

/// `format` with each "%s" replaced, in order, by the next argument.
std::string fill(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace gui::text
