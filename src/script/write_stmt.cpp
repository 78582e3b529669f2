// SPDX-License-Identifier: GPL-3.0-or-later
// write(): parsing its arguments, and writing the text and values to the file.
#include "script/write_stmt.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/error_report.h"
#include "core/number_parse.h"
#include "core/solv_calc.h"
#include "script/file_table.h"
#include "script/seq_file.h"
#include "script/stmt_text.h"
#include "script/text_codec.h"

namespace qv {

namespace {

// "\n" becomes CR LF; every other backslash goes.
std::string resolve_escapes(std::string_view raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else if (raw[i] != '\\') {
            out += raw[i];
        }
    }
    return out;
}

// The write() stream of file, opened at its first use in the run; nullptr
// (with the message) when it cannot be had.
FileEntry* write_entry(Engine& e, const std::string& file) {
    bool fresh = false;
    FileEntry* f = claim_file(e, file_write, entry_name(e, file), fresh);
    if (!f || !fresh) return f && f->file ? f : nullptr;
    FileMode mode = FileMode::append;
    if (e.settings.ovwrite == 1) {
        // A name that leads out of the folder is refused before anything is asked.
        if (name_confined(file) && exists_beneath(e, file) &&
            e.host.message_box("上書きしますか？", "ファイルが存在します ( WRITE 関数 )",
                               Buttons::YesNo, Icon::Exclamation, Answer::No) != Answer::Yes) {
            set_msg(e, "CANNOT OPEN FILE : " + f->name);
            return nullptr;  // the entry stays, refusing the file for the run
        }
        mode = FileMode::empty;
    }
    return open_entry(e, *f, file, mode) ? f : nullptr;
}

bool put(Engine& e, FileEntry& out, std::string_view utf8) {
    std::string bytes;
    if (!utf8_to_cp932(utf8, bytes)) bytes = std::string(utf8);
    return put_bytes(e, out, bytes);
}

bool put_value(Engine& e, FileEntry& out, double v, int precision) {
    char buf[160];
    const int n = std::snprintf(buf, sizeof buf, "%.*E", precision, v);
    return n > 0 && put_bytes(e, out, std::string_view(buf, static_cast<size_t>(n)));
}

// The placeholder at pct: its precision (write_precision_max + 1 for any
// larger one) and where the text resumes after it.
struct Placeholder {
    int precision = 8;
    size_t resume = 0;
};
Placeholder placeholder_at(std::string_view t, size_t pct) {
    Placeholder p{8, pct + 2};  // the "%" and the character after it
    if (pct + 2 < t.size() && t[pct + 1] == '.' && t[pct + 2] >= '0' && t[pct + 2] <= '9') {
        p.precision = 0;
        size_t d = pct + 2;
        for (; d < t.size() && t[d] >= '0' && t[d] <= '9'; ++d)
            p.precision = std::min(p.precision * 10 + (t[d] - '0'), write_precision_max + 1);
        p.resume = d;
    }
    return p;
}

// The first placeholder given a value whose precision is over the cap, as
// written in the text ("" when there is none).
std::string precision_over_cap(std::string_view t, size_t values) {
    size_t from = 0;
    for (size_t n = 0; n < values; ++n) {
        const size_t pct = t.find('%', from);
        if (pct == std::string_view::npos) break;
        const Placeholder p = placeholder_at(t, pct);
        if (p.precision > write_precision_max) return std::string(t.substr(pct, p.resume - pct));
        from = p.resume;
    }
    return {};
}

}  // namespace

// write -> "write(" file "," "\"" text "\"" {"," value} ")"
int anl_write(Engine& e, std::string& text, size_t pos, WriteArgs& args) {
    if (!keyword_starts_word(text, pos)) return set_detail(e, anl_inside_word, "INVALID write()");
    std::string arg;
    if (!take_call_args(text, pos, pos + 6, arg))
        return set_detail(e, write_unpaired, "UNPAIRED BRACKET");

    const size_t comma = arg.find(',');
    if (comma == std::string::npos) return set_detail(e, write_no_text, "INVALID STRING DATA");
    args.file = without_blanks(std::string_view(arg).substr(0, comma));
    size_t q = comma + 1;
    while (q < arg.size() && is_blank(arg[q]))
        ++q;
    if (q >= arg.size() || arg[q] != '"')
        return set_detail(e, write_no_text, "INVALID STRING DATA");
    const size_t end = closing_quote(arg, q);
    if (end == std::string::npos) return set_detail(e, write_no_text, "INVALID STRING DATA");
    args.text = resolve_escapes(std::string_view(arg).substr(q + 1, end - q - 2));
    const size_t more = arg.find(',', end);
    args.values = more == std::string::npos
                      ? std::string()
                      : without_blanks(std::string_view(arg).substr(more + 1));
    return write_parsed;
}

int exe_write(Engine& e, const WriteArgs& args) {
    std::vector<double> values;
    if (!args.values.empty()) {
        // Commas inside brackets belong to the value: POW(a,2) is one.
        for (std::string_view piece : split_top_level(args.values, ',')) {
            std::string out;
            if (failed(solv_calc(e, piece, calc_silent, out))) return write_uncomputed;
            values.push_back(number_value(out));
        }
    }
    return write_computed(e, args, values);
}

bool write_stream_open(Engine& e, const WriteArgs& args) {
    const FileEntry* f = find_file(e, file_write, entry_name(e, args.file));
    return f && f->file;
}

int write_computed(Engine& e, const WriteArgs& args, const std::vector<double>& values) {
    // Checked before the file is touched: such a write() writes nothing.
    if (const std::string over = precision_over_cap(args.text, values.size()); !over.empty()) {
        return set_detail(e, write_bad_precision,
                          "PRECISION OVER " + std::to_string(write_precision_max) + " : " + over);
    }
    FileEntry* entry = write_entry(e, args.file);
    if (!entry) return write_file_failed;
    FileEntry& out = *entry;

    bool ok = true;
    const std::string& t = args.text;
    if (values.empty()) {
        ok = put(e, out, t);
    } else {
        size_t next = 0, from = 0;
        while (ok) {
            const size_t pct = t.find('%', from);
            if (pct == std::string::npos) {
                ok = put(e, out, std::string_view(t).substr(from));
                break;
            }
            ok = put(e, out, std::string_view(t).substr(from, pct - from));
            const auto [precision, resume] = placeholder_at(t, pct);
            if (next < values.size() && ok) ok = put_value(e, out, values[next++], precision);
            if (resume >= t.size()) break;
            from = resume;
        }
    }
    return ok ? write_done : write_file_failed;
}

}  // namespace qv
