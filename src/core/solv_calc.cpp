// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/solv_calc.h"

#include <new>

#include "core/calcd.h"
#include "core/dlrslvd.h"
#include "core/error_report.h"
#include "core/index_names.h"
#include "core/number_format.h"
#include "core/parameters.h"
#include "core/resolution_table.h"
#include "core/text_util.h"

namespace qv {

namespace {

int fail(Engine& e, const char* text, int code) {
    report_error(e, report_kind_error, text);
    return code;
}

std::string format_result(const Engine& e, double v) {
    std::string out;
    if (ftoa_f(v, out, e.settings.digit, value_buf, e.settings.disp_form, e.settings.dgt_auto) !=
        ftoa_ok) {
        out = "NaN";
    }
    return out;
}

// The output parameter of "name = ..." (empty when there is none), resolved.
int output_name(Engine& e, std::string& text, std::string& name) {
    name.clear();
    const size_t eq = text.find('=');
    if (eq == std::string::npos) return 0;
    std::string raw = text.substr(0, eq);
    text.replace(0, eq + 1, eq + 1, ' ');
    if (static_cast<int>(raw.size()) >= e.settings.pn_buf) {
        return fail(e, "パラメータ名が長すぎます", -1);
    }
    std::string probe = raw, left, right;
    int op = 0;
    // An empty name would store a line without a name.
    if (raw.empty() || dlrslvd(e, probe, left, right, op) != split_operand) {
        return fail(e, "出力パラメータが不正です", -1);
    }
    if (calc_para(e, raw, name) < 0) {
        set_msg_name(e, raw);
        return fail(e, "パラメータ名が不正です", -2);
    }
    return 1;
}

}  // namespace

int solv_calc(Engine& e, std::string_view statement, int mode, std::string& out) {
    try {
        std::string text(statement);
        delsp_f(text);

        std::string name;
        const int has_name = output_name(e, text, name);
        if (has_name < 0) return has_name;

        size_t slot_len = 2 * text.size() + 6;
        if (slot_len < 30) slot_len = 29;
        if (static_cast<int>(slot_len) <= e.settings.pn_buf) {
            slot_len = static_cast<size_t>(e.settings.pn_buf) + 1;
        }
        ResolutionTable table(e.settings.sol_siz, slot_len);

        const int rows = solved(e, text, table);
        if (rows < 0) return rows;
        e.calc.row_count = rows;

        const int names = reg_para(e, table, rows);
        if (names < 0) return names;
        e.calc.name_count = names;
        if (mode == calc_build) return rows;

        double value = 0.0;
        const int r = calcd(e, value, table, rows);
        if (r < 0) return r;
        e.calc.last_value = value;

        std::string result = format_result(e, value);
        if (mode == calc_show) {
            e.host.set_result_box(result);
            e.calc.last_result = result;
        }
        out = result;
        if (has_name) return add_para(e, name, result);
        return rows;
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "SOLV_CALC");
    }
}

int calc_cmd(Engine& e, int mode) {
    e.host.set_status_text("");
    std::string text = e.host.expr_box();
    const size_t semi = text.find(';');
    if (semi != std::string::npos) text.resize(semi);

    const int saved_after = e.settings.after;
    e.settings.after = 0;
    std::string result;
    const int r = solv_calc(e, text, mode, result);
    e.settings.after = saved_after;

    // A division by zero is not reported inside the evaluation; a user typing
    // one expression must still be told.
    if (r == -5) report_error(e, report_kind_error, "計算エラー");
    return r;
}

bool expr_box_enter(Engine& e) {
    e.calc.name_count = 0;
    if (calc_cmd(e, calc_build) < 0) return false;
    if (e.calc.name_count != 0) return false;
    calc_cmd(e, calc_show);
    return true;
}

void reformat_last_result(Engine& e) {
    e.calc.last_result = format_result(e, e.calc.last_value);
    e.host.set_result_box(e.calc.last_result);
}

}  // namespace qv
