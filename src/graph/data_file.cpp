// SPDX-License-Identifier: GPL-3.0-or-later
// Checking, loading and writing the data files of the output-data window.
#include "graph/data_file.h"

#include <algorithm>
#include <charconv>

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
    out.lines.clear();
    if (bytes.empty()) return DataCheck::Empty;
    const size_t longest = static_cast<size_t>(std::max(redfnc_bf - 2, 0));
    const char sep_char = sep == DataSep::Comma ? ',' : ' ';
    size_t n = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t lf = bytes.find('\n', pos);
        std::string_view line =
            bytes.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
        pos = lf == std::string_view::npos ? bytes.size() : lf + 1;
        if (line.size() > longest) return DataCheck::TooLong;
        if (const size_t cr = line.find('\r'); cr != std::string_view::npos)
            line = line.substr(0, cr);
        std::string squeezed;
        if (sep == DataSep::Blank) {
            squeezed = squeeze_blanks(line);
            line = squeezed;
        }
        const auto pieces = split_at(line, sep == DataSep::Blank ? ' ' : sep_char);
        std::vector<std::string> f(pieces.begin(), pieces.end());
        if (out.lines.empty()) {
            n = f.size();
        } else if (f.size() != n) {
            return DataCheck::BadFormat;
        }
        out.lines.push_back(std::move(f));
    }
    return DataCheck::Ok;
}

DataCheck load_data_file(Engine& e, const DataFile& f, const std::string& fname) {
    if (f.lines.empty()) return DataCheck::Empty;
    const size_t n = f.lines[0].size();
    const size_t m = f.lines.size() - 1;
    const bool with_x = n >= 2;
    for (size_t r = 1; r <= m; ++r) {
        const auto& l = f.lines[r];
        if (with_x && empty_field(l[0]) &&
            std::any_of(l.begin() + 1, l.end(), [](const auto& v) { return !empty_field(v); }))
            return DataCheck::BadFormat;
        if (std::any_of(l.begin(), l.end(),
                        [](const auto& v) { return !empty_field(v) && !whole_number(v); }))
            return DataCheck::BadFormat;
    }
    const size_t kinds = with_x ? n - 1 : 1;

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
    for (size_t k = 0; k < kinds; ++k) {
        p.plt_yname[k] = names[with_x ? k + 1 : 0].substr(0, plt_name_keep);
        p.plt_dcnt[k] = 0;
        p.plt_axis[k] = 0;
        p.plt_color[k] = static_cast<int>(k % 6);
    }
    for (size_t r = 1; r <= m; ++r) {
        const auto& l = f.lines[r];
        const double x = with_x ? atof(l[0]) : static_cast<double>(r - 1);
        for (size_t k = 0; k < kinds; ++k) {
            const std::string& v = l[with_x ? k + 1 : 0];
            if (empty_field(v)) continue;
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

std::string data_file_text(const OutputTable& t) {
    std::string out;
    for (const auto& row : t.cells) {
        for (size_t c = 1; c < row.size(); ++c) {
            if (c > 1) out += ',';
            out += row[c];
        }
        out += '\n';
    }
    return out;
}

}  // namespace qv
