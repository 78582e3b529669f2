// SPDX-License-Identifier: GPL-3.0-or-later
// Checking, loading and writing the data files of the output-data window.
#include "graph/data_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/number_parse.h"
#include "core/text_util.h"
#include "graph/plot_buffers.h"

namespace qv {

namespace {

// Blank separation: TABs are blanks, runs of blanks one blank, none at either
// end (a trailing blank would add an empty field).
std::string squeeze_blanks(std::string_view line) {
    std::string out(line);
    sqz_blank(out);
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A field in double quotes without them; "" inside is one quote.
std::string unquote(std::string_view f) {
    if (f.size() < 2 || f.front() != '"' || f.back() != '"') return std::string(f);
    std::string out;
    for (size_t i = 1; i + 1 < f.size(); ++i) {
        out += f[i];
        if (f[i] == '"' && f[i + 1] == '"') ++i;
    }
    return out;
}

// The fields of a comma-separated line; a quoted field may hold commas.
// False for a quote that is never closed.
bool split_csv(std::string_view line, std::vector<std::string>& out) {
    out.clear();
    std::string field;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        const char c = i < line.size() ? line[i] : ',';
        if (quoted) {
            if (i == line.size()) return false;
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                ++i;
            } else if (c == '"') {
                quoted = false;
            }
            continue;
        }
        if (c == '"' &&
            line.substr(start, i - start).find_first_not_of(" \t") == std::string_view::npos)
            quoted = true;
        if (c == ',') {
            std::string_view f = line.substr(start, i - start);
            const size_t a = f.find_first_not_of(" \t");
            const size_t b = f.find_last_not_of(" \t");
            const std::string_view core =
                a == std::string_view::npos ? std::string_view() : f.substr(a, b - a + 1);
            out.push_back(core.size() >= 2 && core.front() == '"' ? unquote(core) : std::string(f));
            start = i + 1;
        }
    }
    return true;
}

bool empty_field(std::string_view f) {
    return f.find_first_not_of(" \t") == std::string_view::npos;
}

// A value field is one number and nothing else (blanks around it aside): a
// blank-separated line read with the comma, "1 2 3", would otherwise count as
// its first number alone.
bool whole_number(std::string_view f) {
    const size_t first = f.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    f = f.substr(first, f.find_last_not_of(" \t") - first + 1);
    if (f[0] == '+' || f[0] == '-') f.remove_prefix(1);
    auto fmt = std::chars_format::general;
    if (f.size() > 2 && f[0] == '0' && (f[1] == 'x' || f[1] == 'X')) {
        f.remove_prefix(2);
        fmt = std::chars_format::hex;
    }
    double v = 0;
    const auto r = std::from_chars(f.data(), f.data() + f.size(), v, fmt);
    return r.ptr == f.data() + f.size() && r.ptr != f.data();
}

}  // namespace

const char* data_check_message(DataCheck c) {
    switch (c) {
        case DataCheck::TooLong:
            return "読込みバッファーサイズを越えました";
        case DataCheck::BadFormat:
            return "不正なフォーマットです";
        default:
            return "";
    }
}

DataCheck parse_data_file(std::string_view bytes, DataSep sep, int redfnc_bf, DataFile& out) {
    out = DataFile{};
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (bytes.substr(0, bom.size()) == bom) bytes.remove_prefix(bom.size());
    if (bytes.empty()) return DataCheck::Empty;
    const size_t longest = static_cast<size_t>(std::max(redfnc_bf - 2, 0));
    size_t n = 0;
    size_t pos = 0;
    auto refuse = [&](DataCheck c, std::string reason) {
        out.bad_line = out.lines.size() + 1;
        out.reason = "line " + std::to_string(out.bad_line) + ": " + std::move(reason);
        return c;
    };
    std::vector<std::string> f;
    while (pos < bytes.size()) {
        const size_t lf = bytes.find('\n', pos);
        std::string_view line =
            bytes.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
        pos = lf == std::string_view::npos ? bytes.size() : lf + 1;
        if (line.size() > longest)
            return refuse(DataCheck::TooLong,
                          "over " + std::to_string(longest) + " bytes (READ buffer)");
        if (const size_t cr = line.find('\r'); cr != std::string_view::npos)
            line = line.substr(0, cr);
        if (sep == DataSep::Blank) {
            const std::string squeezed = squeeze_blanks(line);
            f.clear();
            for (std::string_view piece : split_at(squeezed, ' '))
                f.push_back(unquote(piece));
        } else if (!split_csv(line, f)) {
            return refuse(DataCheck::BadFormat, "a quote is not closed");
        }
        if (out.lines.empty()) {
            n = f.size();
        } else if (f.size() != n) {
            return refuse(DataCheck::BadFormat,
                          std::to_string(f.size()) + " fields, the names " + std::to_string(n));
        }
        out.lines.push_back(f);
    }
    return DataCheck::Ok;
}

bool paired_names(const std::vector<std::string>& names) {
    if (names.size() < 4 || names.size() % 2 != 0) return false;
    for (size_t j = 2; j < names.size(); j += 2)
        if (names[j] != names[0]) return false;
    return true;
}

NonFinite non_finite_values(const DataFile& f) {
    NonFinite nf;
    for (size_t r = 1; r < f.lines.size(); ++r) {
        for (const std::string& v : f.lines[r]) {
            if (empty_field(v) || std::isfinite(atof(v))) continue;
            if (nf.count++ == 0) nf.first_line = r + 1;
        }
    }
    return nf;
}

DataCheck load_data_file(Engine& e, DataFile& f, const std::string& fname) {
    if (f.lines.empty()) return DataCheck::Empty;
    const size_t n = f.lines[0].size();
    const size_t m = f.lines.size() - 1;
    const bool pairs = paired_names(f.lines[0]);
    const bool with_x = n >= 2;
    auto refuse = [&](size_t r, std::string reason) {
        f.bad_line = r + 1;
        f.reason = "line " + std::to_string(r + 1) + ": " + std::move(reason);
        return DataCheck::BadFormat;
    };
    for (size_t r = 1; r <= m; ++r) {
        const auto& l = f.lines[r];
        if (pairs) {
            for (size_t j = 0; j < n; j += 2)
                if (empty_field(l[j]) != empty_field(l[j + 1]))
                    return refuse(r, "field " + std::to_string(j + (empty_field(l[j]) ? 2 : 1)) +
                                         " has no partner");
        } else if (with_x && empty_field(l[0]) &&
                   std::any_of(l.begin() + 1, l.end(),
                               [](const auto& v) { return !empty_field(v); })) {
            return refuse(r, "a value beside an empty x");
        }
        for (size_t j = 0; j < n; ++j)
            if (!empty_field(l[j]) && !whole_number(l[j]))
                return refuse(r, "field " + std::to_string(j + 1) +
                                     " is not a number: " + l[j].substr(0, 24));
    }
    const size_t kinds = pairs ? n / 2 : with_x ? n - 1 : 1;

    PlotBuffers& p = plot_buffers(e);
    const PlotLock held(p.lock);
    Settings& s = e.settings;
    if (static_cast<int64_t>(m) > s.grf_cnt || static_cast<int64_t>(n) > s.plt_siz) {
        s.grf_cnt = std::max<int32_t>(s.grf_cnt, static_cast<int32_t>(m));
        s.plt_siz = std::max<int32_t>(s.plt_siz, static_cast<int32_t>(n));
        p.resize(s.plt_siz, s.grf_cnt);
    }
    const auto& names = f.lines[0];
    const size_t keep_x = static_cast<size_t>(std::max(s.pn_buf - 1, 0));
    p.plt_xname = with_x ? names[0].substr(0, keep_x) : std::string();
    p.plt_cnt = static_cast<int>(kinds);
    // Where kind k finds its y and its x.
    auto y_field = [&](size_t k) { return pairs ? 2 * k + 1 : with_x ? k + 1 : 0; };
    for (size_t k = 0; k < kinds; ++k) {
        p.plt_yname[k] = names[y_field(k)].substr(0, plt_name_keep);
        p.plt_dcnt[k] = 0;
        p.plt_axis[k] = 0;
        p.plt_color[k] = static_cast<int>(k % 6);
    }
    for (size_t r = 1; r <= m; ++r) {
        const auto& l = f.lines[r];
        for (size_t k = 0; k < kinds; ++k) {
            const std::string& v = l[y_field(k)];
            if (empty_field(v)) continue;
            const double x = pairs    ? atof(l[2 * k])
                             : with_x ? atof(l[0])
                                      : static_cast<double>(r - 1);
            const size_t i = static_cast<size_t>(p.plt_dcnt[k]++);
            p.plt_x[k][i] = x;
            p.plt_y[k][i] = atof(v);
        }
    }

    // The grid shows the file's texts as they stand.
    OutputTable t;
    t.loaded = true;
    t.cells.assign(m + 1, std::vector<std::string>(n + 1));
    t.cells[0][0] = "0";
    for (size_t r = 0; r <= m; ++r) {
        if (r > 0) t.cells[r][0] = std::to_string(r);
        for (size_t j = 0; j < n; ++j)
            t.cells[r][j + 1] = f.lines[r][j];
    }
    for (size_t j = 0; j < n; ++j) {
        TableColumn c{names[j], {}};
        for (size_t r = 1; r <= m; ++r)
            if (!empty_field(f.lines[r][j]))
                c.values.push_back({static_cast<int>(r), atof(f.lines[r][j])});
        t.columns.push_back(std::move(c));
    }
    p.dat_table = std::move(t);
    if (!fname.empty()) p.dat_fname = fname;
    p.plt_src = src_data_file;
    return DataCheck::Ok;
}

OutputTable refresh_table(Engine& e) {
    PlotBuffers& p = plot_buffers(e);
    const PlotLock held(p.lock);
    p.dat_table = fill_table(p);
    return *p.dat_table;
}

OutputTable shown_table(Engine& e) {
    PlotBuffers& p = plot_buffers(e);
    const PlotLock held(p.lock);
    if (p.plt_src == src_data_file && p.dat_table && p.dat_table->loaded) return *p.dat_table;
    return fill_table(p);
}

namespace {

std::string csv_field(const std::string& cell) {
    // A byte order mark at the start of the file would be dropped on reading.
    const bool plain = cell.find_first_of(",\"") == std::string::npos &&
                       cell.rfind("\xEF\xBB\xBF", 0) != 0 &&
                       (cell.empty() || (cell.front() != ' ' && cell.back() != ' ' &&
                                         cell.front() != '\t' && cell.back() != '\t'));
    if (plain) return cell;
    std::string out = "\"";
    for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

}  // namespace

std::string data_file_text(const OutputTable& t) {
    std::string out;
    for (const auto& row : t.cells) {
        for (size_t c = 1; c < row.size(); ++c) {
            if (c > 1) out += ',';
            out += csv_field(row[c]);
        }
        out += '\n';
    }
    return out;
}

}  // namespace qv
