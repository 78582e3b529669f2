// SPDX-License-Identifier: GPL-3.0-or-later
// The error reporter: report_error, report_fail and set_detail, the message buffer and its limits.
#pragma once

#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// The message buffer keeps 67 characters; names put into it keep 63.
inline constexpr size_t msg_keep = 67;
inline constexpr size_t msg_name_keep = 63;

// The boxes of report_error.
inline constexpr int report_kind_error = 1;   // a failure: status texts and the error box
inline constexpr int report_kind_status = 2;  // a notice: the status box alone

// Fills the message buffer with the detail of a failure.
void set_msg(Engine& e, std::string_view detail);
void set_msg_name(Engine& e, std::string_view name);

// Shows a failure (report_kind_error: status bar, status label, box) or a
// status notice (report_kind_status: box only) and empties the message buffer;
// any other kind shows nothing.
void report_error(Engine& e, int kind, const std::string& text);

// The two ways a routine gives up, named for their effect. report_fail shows
// the failure now (report_error, report_kind_error) and returns code: for a failure
// nobody above will report. set_detail only records the detail in the message
// buffer and returns code: the caller reports it later with its own message.
// Both return the code in its own family's type.
template <ResultCode C>
C report_fail(Engine& e, C code, const std::string& text) {
    report_error(e, report_kind_error, text);
    return code;
}
template <ResultCode C>
C report_fail_name(Engine& e, C code, std::string_view name, const std::string& text) {
    set_msg_name(e, name);
    return report_fail(e, code, text);
}
template <ResultCode C>
C set_detail(Engine& e, C code, std::string_view detail) {
    set_msg(e, detail);
    return code;
}

// A routine whose work buffers cannot be had shows this box, captioned with its
// upper-case name, and returns code_alloc_failure.
ReportedFailure report_alloc_failure(Engine& e, const std::string& routine);

}  // namespace qv
