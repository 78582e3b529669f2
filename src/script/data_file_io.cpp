// SPDX-License-Identifier: GPL-3.0-or-later
// Data files of the output-data window read from and written to disk.
#include "script/data_file_io.h"

#include <fstream>
#include <iterator>

#include "core/error_report.h"
#include "graph/plot_buffers.h"
#include "script/seq_file.h"
#include "script/text_codec.h"

namespace qv {

namespace {

std::string file_name_part(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int fail(Engine& e, const char* text, int code) {
    report_error(e, report_kind_error, text);
    return code;
}

}  // namespace

int open_data_file(Engine& e, const std::string& path, DataSep sep) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(e, "ファイルが開けません", -1);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return fail(e, "ファイルが開けません", -1);

    DataFile f;
    const DataCheck c = parse_data_file(bytes, sep, e.settings.redfnc_bf, f);
    if (c == DataCheck::Empty) return 0;
    if (c != DataCheck::Ok) return fail(e, data_check_message(c), -2);
    // One decision for the whole file: UTF-8 when all of it is, else code page 932.
    if (!is_valid_utf8(bytes)) {
        for (auto& line : f.lines)
            for (auto& field : line)
                field = file_text_to_utf8(field);
    }
    const DataCheck l = load_data_file(e, f, file_name_part(path));
    if (l != DataCheck::Ok && l != DataCheck::Empty) return fail(e, data_check_message(l), -2);
    return 1;
}

int save_data_file(Engine& e, const std::string& path, const OutputTable& t) {
    const std::string text = data_file_text(t);
    std::string bytes;
    if (!utf8_to_cp932(text, bytes)) bytes = text;
    const FileResult r = write_file_bytes(path, bytes);
    if (r == FileResult::CannotOpen) return fail(e, "ファイルが開けません", -1);
    if (r == FileResult::CannotWrite) return fail(e, "ファイルに書込めません", -2);
    PlotBuffers& p = plot_buffers(e);
    const PlotLock held(p.lock);
    if (const std::string name = file_name_part(path); !name.empty()) p.dat_fname = name;
    return 0;
}

}  // namespace qv
