// SPDX-License-Identifier: GPL-3.0-or-later
// read(): parsing its arguments, and reading a field of a file or of the grid.
#include "script/read_stmt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/deliver_result.h"
#include "core/error_report.h"
#include "core/index_names.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "core/parameters.h"
#include "core/solv_calc.h"
#include "graph/plot_buffers.h"
#include "script/anlys_syn.h"
#include "script/file_table.h"
#include "script/seq_file.h"
#include "script/stmt_text.h"

namespace qv {

namespace {

// An integer argument: the expression's value truncated toward zero.
bool integer_arg(Engine& e, const std::string& text, long& out) {
    std::string v;
    if (failed(solv_calc(e, text, calc_silent, v))) return false;
    // Beyond the range of long no line or column exists: such values stay
    // out of range instead of wrapping.
    const double d = number_value(v);
    constexpr double most = 9.0e18;
    out = d > -most && d < most ? static_cast<long>(d) : d > 0 ? LONG_MAX : LONG_MIN;
    return true;
}

std::FILE* read_stream(Engine& e, const std::string& file) {
    const std::string name = entry_name(e, file);
    // What write() has written to this file in the run is read back.
    if (FileEntry* w = find_file(e, file_write, name); w && w->file) std::fflush(w->file.get());
    bool fresh = false;
    FileEntry* f = claim_file(e, file_read, name, fresh);
    if (!f) return nullptr;
    return fresh ? open_entry(e, *f, file, FileMode::read) : f->file.get();
}

constexpr const char* no_such_row = "存在しないインデックス値です";

constexpr int line_found = 0;
constexpr int line_too_long = -10;
constexpr int line_missing = -5;

// Line `index` of the file (from 0) without its line end.
int file_line(std::FILE* in, long index, size_t longest, std::string& line) {
    std::rewind(in);
    for (long n = 0;; ++n) {
        line.clear();
        int c = 0;
        bool any = false;
        while ((c = std::fgetc(in)) != EOF) {
            any = true;
            if (c == '\n') break;
            if (line.size() >= longest) return line_too_long;
            line += static_cast<char>(c);
        }
        if (!any) return line_missing;
        if (n == index) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line_found;
        }
        if (c == EOF) return line_missing;
    }
}

}  // namespace

std::string take_output_name(std::string& text, size_t eq) {
    text[eq] = ' ';
    size_t end = eq;
    while (end > 0 && is_blank(text[end - 1]))
        --end;
    size_t begin = end;
    while (begin > 0 && !is_blank(text[begin - 1]))
        --begin;
    std::string name = text.substr(begin, end - begin);
    blank_out(text, begin, end);
    return name;
}

StmtCode output_param(Engine& e, const std::string& given, std::string& name, StmtCode bad_name) {
    if (given.empty() || failed(calc_para(e, given, name))) {
        set_msg_name(e, given);
        return report_fail(e, bad_name, "出力パラメータ名が不正です");
    }
    return stmt_next;
}

// read -> name "=" "read(" [file ","] column "," index ")"
StmtCode anl_read(Engine& e, std::string& text, size_t pos, ReadArgs& args) {
    if (!(keyword_starts_word(text, pos) || (pos > 0 && text[pos - 1] == '='))) {
        return set_detail(e, anl_inside_word, "INVALID read()");
    }
    const size_t eq = text.rfind('=', pos == 0 ? 0 : pos - 1);
    const bool has_eq = pos > 0 && eq != std::string::npos;
    std::string arg;
    if (!take_call_args(text, pos, pos + 5, arg))
        return set_detail(e, read_unpaired, "UNPAIRED BRACKET");

    args.name = has_eq ? take_output_name(text, eq) : std::string();
    const auto parts = split_top_level(arg, ',');
    size_t next = 0;
    args.file.clear();
    if (parts.size() >= 3) args.file = without_blanks(parts[next++]);
    if (parts.size() - next < 2) return set_detail(e, read_no_index, "INDEX NOT SPECIFIED");
    args.column = without_blanks(parts[next]);
    // The index is the rest, commas and all.
    const size_t idx_from = static_cast<size_t>(parts[next + 1].data() - arg.data());
    args.index = without_blanks(std::string_view(arg).substr(idx_from));
    return read_parsed;
}

StmtCode exe_read(Engine& e, const ReadArgs& args) {
    std::string name;
    if (const StmtCode r = output_param(e, args.name, name, read_bad_name); failed(r)) return r;
    long column = 0, index = 0;
    if (!integer_arg(e, args.column, column)) {
        set_msg(e, args.column);
        return report_fail(e, read_bad_column, "カラム指定が不正です");
    }
    if (!integer_arg(e, args.index, index)) {
        set_msg(e, args.index);
        return report_fail(e, read_bad_index, "インデックス指定が不正です");
    }

    std::string field;
    bool found = false;
    if (args.file.empty()) {
        const PlotLock held = lock_plots(e);
        const PlotBuffers& p = plot_buffers(e);
        if (!p.dat_table) return report_fail(e, read_no_data, "読込みデータが存在しません");
        const OutputTable& t = *p.dat_table;
        if (index < 0 || index >= t.rows()) return report_fail(e, read_no_row, no_such_row);
        const auto& row = t.cells[static_cast<size_t>(index)];
        if (column >= 0 && column < static_cast<long>(row.size())) {
            field = without_blanks(row[static_cast<size_t>(column)]);
            found = true;
        }
    } else {
        std::FILE* in = read_stream(e, args.file);
        if (!in) return read_file_unopened;
        if (index < 0) return report_fail(e, read_no_row, no_such_row);
        std::string line;
        const size_t longest = static_cast<size_t>(std::max(e.settings.redfnc_bf - 2, 0));
        const int r = file_line(in, index, longest, line);
        if (r == line_too_long) {
            return report_fail(e, read_line_too_long,
                               "READ関数実行：読込みバッファーサイズを越えました");
        }
        if (r == line_missing) return report_fail(e, read_no_row, no_such_row);
        line = without_blanks(line);
        const auto fields = split_top_level(line, ',');
        if (column >= 1 && column <= static_cast<long>(fields.size())) {
            field = std::string(fields[static_cast<size_t>(column - 1)]);
            found = true;
        }
    }
    if (!found) return report_fail(e, read_no_column, "存在しないカラム値です");
    // An empty field is no number either (numdchk takes it for an integer);
    // without this the variable would keep its old value unnoticed.
    if (field.empty()) {
        return set_detail(
            e, read_not_number,
            "EMPTY DATA : index " + std::to_string(index) + ", column " + std::to_string(column));
    }
    const NumClass kind = numdchk(field);
    // A literal past the largest double (1e999) would be stored as no number.
    if ((kind != num_integer && kind != num_real) || !std::isfinite(number_value(field)))
        return set_detail(e, read_not_number, "INVALID DATA : " + field);
    return failed(deliver_text(e, name, field)) ? read_store_failed : read_done;
}

}  // namespace qv
