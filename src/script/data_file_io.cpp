// SPDX-License-Identifier: GPL-3.0-or-later
// Data files of the output-data window read from and written to disk.
#include "script/data_file_io.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/error_report.h"
#include "graph/plot_buffers.h"
#include "script/seq_file.h"
#include "script/stmt_text.h"
#include "script/text_codec.h"

namespace qv {

namespace {

std::string file_name_part(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool load_allowed(Engine& e) {
    int data = 0;
    {
        const PlotLock held = lock_plots(e);
        data = plot_buffers(e).plt_data;
    }
    return data == 0 ||
           e.host.message_box("プロットデータが上書きされます", "よろしいですか？",
                              Buttons::OkCancel, Icon::Exclamation, Answer::Ok) == Answer::Ok;
}

std::vector<int> column_widths(const OutputTable& t) {
    constexpr int pixels_per_byte = 7;
    constexpr size_t least_bytes = 3;
    std::vector<int> w(static_cast<size_t>(t.cols()), 0);
    for (size_t c = 0; c < w.size(); ++c) {
        size_t longest = least_bytes;
        for (const auto& row : t.cells)
            longest = std::max(longest, text_units(row[c]));
        w[c] = pixels_per_byte * static_cast<int>(longest);
    }
    return w;
}

FileCode open_data_file(Engine& e, const std::string& path, DataSep sep) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return report_fail(e, data_unreadable, "ファイルが開けません");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return report_fail(e, data_unreadable, "ファイルが開けません");

    DataFile f;
    // A refusal names the file's line (the status label's line number) and
    // the reason (the detail).
    auto refuse = [&](DataCheck c) {
        e.line_no = static_cast<int>(f.bad_line);
        set_msg(e, f.reason);
        return report_fail(e, data_refused, data_check_message(c));
    };
    const DataCheck c = parse_data_file(bytes, sep, e.settings.redfnc_bf, f);
    if (c == DataCheck::Empty) return data_empty;
    if (c != DataCheck::Ok) return refuse(c);
    // One decision for the whole file, the encoding it was read in before first.
    const TextEncoding encoding = reading_encoding(bytes, known_encoding(e, path));
    if (encoding == TextEncoding::cp932) {
        for (auto& line : f.lines)
            for (auto& field : line)
                field = file_text_to_utf8(field, TextEncoding::cp932);
    }
    const DataCheck l = load_data_file(e, f, file_name_part(path));
    if (l != DataCheck::Ok && l != DataCheck::Empty) return refuse(l);
    note_encoding(e, path, encoding);
    // INF and NAN load (a saved table may hold them) but are never drawn: said once.
    if (const NonFinite nf = non_finite_values(f); nf.count > 0) {
        report_error(e, report_kind_status,
                     "有限でない値が " + std::to_string(nf.count) + " 個あります（最初は " +
                         std::to_string(nf.first_line) + " 行目）。グラフには描けません");
    }
    return data_loaded;
}

FileCode save_data_file(Engine& e, const std::string& path, const OutputTable& t) {
    const std::string text = data_file_text(t);
    std::string bytes;
    if (!utf8_to_cp932(text, bytes)) {
        if (!agree_to_utf8(e, path)) return data_declined;
        bytes = text;
    }
    std::string reason;
    const FileResult r = write_file_bytes(path, bytes, &reason);
    if (r == FileResult::CannotOpen)
        return report_fail(e, data_unopened, "ファイルが開けません\n" + reason);
    if (r == FileResult::CannotWrite)
        return report_fail(e, data_unwritten, "ファイルに書込めません\n" + reason);
    PlotBuffers& p = plot_buffers(e);
    const PlotLock held(p.lock);
    if (const std::string name = file_name_part(path); !name.empty()) p.dat_fname = name;
    return data_saved;
}

}  // namespace qv
