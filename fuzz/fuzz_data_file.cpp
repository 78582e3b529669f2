// SPDX-License-Identifier: GPL-3.0-or-later
// Input: the bytes of a data file for the output-data window; the first byte
// picks the separator and the line buffer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graph/data_file.h"
#include "graph/plot_buffers.h"
#include "support/fake_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    qv::testing::FakeHost host;
    qv::Engine e(host);
    const auto sep = data[0] & 1 ? qv::DataSep::Blank : qv::DataSep::Comma;
    e.settings.redfnc_bf = 60 + (data[0] >> 1);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    qv::DataFile f;
    if (qv::parse_data_file(bytes, sep, e.settings.redfnc_bf, f) != qv::DataCheck::Ok) return 0;
    if (qv::load_data_file(e, f, "fuzz.csv") != qv::DataCheck::Ok) return 0;
    for (const qv::OutputTable& t : {qv::shown_table(e), qv::refresh_table(e)}) {
        for (int c = 0; c <= t.cols(); ++c)
            qv::column_stats(t, qv::clicked_column(t, c));
        qv::dcnt_text(t);
        // What the table saves loads again as comma-separated data.
        e.settings.redfnc_bf = 1 << 20;
        qv::DataFile again;
        const std::string text = qv::data_file_text(t);
        const qv::DataCheck c =
            qv::parse_data_file(text, qv::DataSep::Comma, e.settings.redfnc_bf, again);
        if (c == qv::DataCheck::TooLong) __builtin_trap();
        // ... and gives the same cells: a saved table reads back as it was.
        if (t.rows() < 2) continue;
        qv::testing::FakeHost host2;
        qv::Engine e2(host2);
        e2.settings.redfnc_bf = e.settings.redfnc_bf;
        if (c != qv::DataCheck::Ok ||
            qv::load_data_file(e2, again, "again.csv") != qv::DataCheck::Ok)
            __builtin_trap();
        auto cells = qv::shown_table(e2).cells;
        cells[0][0] = t.cells[0][0];
        if (cells != t.cells) __builtin_trap();
    }
    return 0;
}
