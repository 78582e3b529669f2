// SPDX-License-Identifier: GPL-3.0-or-later
// Input: expression data with write() and read() statements, run in a folder
// of its own. The first byte picks ovwrite and the answers of the boxes.
// Names with "/" and ".." are run too: the file table keeps them in the
// folder. Inputs that could loop (for, goto, sigma) are skipped, so every
// input writes a bounded amount.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "graph/data_file.h"
#include "script/qv_exe.h"
#include "script/seq_file.h"
#include "support/fake_host.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qv-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) abort();
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

bool skipped(std::string_view text) {
    for (std::string_view word : {"for", "FOR", "goto", "GOTO", "sigma", "SIGMA"})
        if (text.find(word) != std::string_view::npos) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (skipped(text)) return 0;
    qv::testing::FakeHost host;
    host.keep_effects = false;
    qv::Engine e(host);
    e.settings.path = folder().string();
    e.settings.ovwrite = data[0] & 1;
    for (int i = 0; i < 8; ++i)
        host.answers.push_back((data[0] >> (i % 7)) & 1 ? qv::Answer::Yes : qv::Answer::No);
    // A grid for read() without a file name.
    qv::DataFile grid;
    qv::parse_data_file("t,a\n1,2\n3,4\n", qv::DataSep::Comma, 100, grid);
    qv::load_data_file(e, grid, "grid.csv");

    host.expression_lines = qv::text_lines(text);
    e.run.run_mode = qv::RunMode::continuous;
    e.run.stop_req = 0;
    qv::run_seq(e);

    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    return 0;
}
