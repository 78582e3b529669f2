// SPDX-License-Identifier: GPL-3.0-or-later
// report_error and the message buffer with its character limits.
#include "core/error_report.h"

#include "core/text_util.h"

namespace qv {

void set_msg(Engine& e, std::string_view detail) {
    e.msg = utf8_prefix(detail, msg_keep);
}

void set_msg_name(Engine& e, std::string_view name) {
    e.msg = utf8_prefix(name, msg_name_keep);
}

void report_error(Engine& e, int kind, const std::string& text) {
    const std::string label = "行番号: " + std::to_string(e.line_no);
    if (kind == report_kind_error) {
        ++e.error_reports;
        if (!e.msg.empty()) e.host.set_status_text(e.msg);
        e.host.set_status_label(label);
        e.host.message_box(text, "ＱＶエラーメッセージ", Buttons::Ok, Icon::None, Answer::Ok);
    } else if (kind == report_kind_status) {
        e.host.message_box(text, "ステータス", Buttons::Ok, Icon::None, Answer::Ok);
    }
    e.msg.clear();
}

ReportedFailure report_alloc_failure(Engine& e, const std::string& routine) {
    ++e.error_reports;
    e.host.message_box("メモリーアロケーションエラー", routine, Buttons::Ok, Icon::Exclamation,
                       Answer::Ok);
    return code_alloc_failure;
}

}  // namespace qv
