// SPDX-License-Identifier: GPL-3.0-or-later
// write(): parsing its arguments, and writing the text and values to the file.
#include "script/write_stmt.h"

#include <algorithm>
#include <vector>

#include "core/error_report.h"
#include "core/number_parse.h"
#include "core/solv_calc.h"
#include "script/file_table.h"
#include "script/seq_file.h"
#include "script/stmt_text.h"
#include "script/text_codec.h"
#include "script/write_format.h"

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
    // The run's open stream, the usual case, found without making its key.
    if (FileEntry* f = find_named(e, file_write, file); f && f->file) return f;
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

// A piece of the text in the file's bytes: code page 932, or the UTF-8 as it
// stands when some character has no form there.
void append_piece(std::string& out, std::string_view utf8, std::string& converted) {
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out += utf8;
    } else if (utf8_to_cp932(utf8, converted)) {
        out += converted;
    } else {
        out += utf8;
    }
}

void append_value(std::string& out, double v, int precision) {
    char buf[write_value_most];
    out.append(buf, format_exp(v, precision, buf));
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

}  // namespace

WriteForm cut_write_text(const std::string& text) {
    WriteForm f;
    std::string converted;
    append_piece(f.whole, text, converted);
    const std::string_view t = text;
    for (size_t from = 0;;) {
        WritePiece piece;
        const size_t pct = t.find('%', from);
        if (pct == std::string_view::npos) {
            append_piece(piece.bytes, t.substr(from), converted);
            f.pieces.push_back(std::move(piece));
            break;
        }
        append_piece(piece.bytes, t.substr(from, pct - from), converted);
        const Placeholder p = placeholder_at(t, pct);
        piece.placeholder = true;
        piece.precision = p.precision;
        piece.at = pct;
        piece.end = p.resume;
        f.pieces.push_back(std::move(piece));
        // A "%" as the last character ends the text.
        if (p.resume >= t.size()) break;
        from = p.resume;
    }
    return f;
}

// write -> "write(" file "," "\"" text "\"" {"," value} ")"
StmtCode anl_write(Engine& e, std::string& text, size_t pos, WriteArgs& args) {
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
    args.form = cut_write_text(args.text);
    args.cut = true;
    return write_parsed;
}

StmtCode exe_write(Engine& e, const WriteArgs& args) {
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

FileEntry* write_stream(Engine& e, const WriteArgs& args) {
    FileEntry* f = find_named(e, file_write, args.file);
    return f && f->file ? f : nullptr;
}

StmtCode write_computed(Engine& e, const WriteArgs& args, const std::vector<double>& values,
                        FileEntry* open) {
    WriteForm made;
    const WriteForm& form = args.cut ? args.form : (made = cut_write_text(args.text));
    // Checked before the file is touched: such a write() writes nothing. The
    // n-th value goes to the n-th placeholder.
    const size_t given = std::min(values.size(), form.pieces.size());
    for (size_t n = 0; n < given; ++n) {
        const WritePiece& p = form.pieces[n];
        if (p.placeholder && p.precision > write_precision_max) {
            return set_detail(e, write_bad_precision,
                              "PRECISION OVER " + std::to_string(write_precision_max) + " : " +
                                  args.text.substr(p.at, p.end - p.at));
        }
    }
    FileEntry* entry = open ? open : write_entry(e, args.file);
    if (!entry) return write_file_failed;

    // The whole output is made first and written in one piece.
    std::string& out = e.run.write_bytes;
    if (values.empty()) {
        out = form.whole;
    } else {
        out.clear();
        size_t next = 0;
        for (const WritePiece& p : form.pieces) {
            out += p.bytes;
            if (p.placeholder && next < values.size())
                append_value(out, values[next++], p.precision);
        }
    }
    return put_bytes(e, *entry, out) ? write_done : write_file_failed;
}

}  // namespace qv
