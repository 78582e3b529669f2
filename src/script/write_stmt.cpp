// SPDX-License-Identifier: GPL-3.0-or-later
// write(): parsing its arguments, and writing the text and values to the file.
#include "script/write_stmt.h"

#include <sys/stat.h>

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

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The write() stream of name, opened at its first use in the run; nullptr
// (with the message) when it cannot be had.
std::FILE* write_stream(Engine& e, const std::string& name) {
    bool fresh = false;
    FileEntry* f = claim_file(e, file_write, name, fresh);
    if (!f || !fresh) return f ? f->file.get() : nullptr;
    const char* mode = "ab";
    if (e.settings.ovwrite == 1) {
        if (exists(name) &&
            e.host.message_box("上書きしますか？", "ファイルが存在します ( WRITE 関数 )",
                               Buttons::YesNo, Icon::Exclamation, Answer::No) != Answer::Yes) {
            set_msg(e, "CANNOT OPEN FILE : " + name);
            return nullptr;  // the entry stays, refusing the file for the run
        }
        mode = "wb";
    }
    return open_entry(e, *f, mode);
}

bool put(std::FILE* out, std::string_view utf8) {
    std::string bytes;
    if (!utf8_to_cp932(utf8, bytes)) bytes = std::string(utf8);
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

bool put_value(std::FILE* out, double v, int precision) {
    char buf[160];
    const int n = std::snprintf(buf, sizeof buf, "%.*E", precision, v);
    return n > 0 && std::fwrite(buf, 1, static_cast<size_t>(n), out) == static_cast<size_t>(n);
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
            if (solv_calc(e, piece, calc_silent, out) < 0) return write_uncomputed;
            values.push_back(number_value(out));
        }
    }
    return write_computed(e, args, values);
}

bool write_stream_open(Engine& e, const WriteArgs& args) {
    const FileEntry* f = find_file(e, file_write, path_join(e.settings.path, args.file));
    return f && f->file;
}

int write_computed(Engine& e, const WriteArgs& args, const std::vector<double>& values) {
    const std::string name = path_join(e.settings.path, args.file);
    std::FILE* out = write_stream(e, name);
    if (!out) return write_file_failed;

    bool ok = true;
    const std::string& t = args.text;
    if (values.empty()) {
        ok = put(out, t);
    } else {
        size_t next = 0, from = 0;
        while (ok) {
            const size_t pct = t.find('%', from);
            if (pct == std::string::npos) {
                ok = put(out, std::string_view(t).substr(from));
                break;
            }
            ok = put(out, std::string_view(t).substr(from, pct - from));
            int precision = 8;
            size_t resume = pct + 2;  // the "%" and the character after it
            if (pct + 2 < t.size() && t[pct + 1] == '.' && t[pct + 2] >= '0' && t[pct + 2] <= '9') {
                precision = 0;
                size_t d = pct + 2;
                for (; d < t.size() && t[d] >= '0' && t[d] <= '9'; ++d)
                    precision = std::min(precision * 10 + (t[d] - '0'), write_precision_max);
                resume = d;
            }
            if (next < values.size() && ok) ok = put_value(out, values[next++], precision);
            if (resume >= t.size()) break;
            from = resume;
        }
    }
    if (!ok) return set_detail(e, write_file_failed, "CANNOT WRITE FILE : " + name);
    return write_done;
}

}  // namespace qv
