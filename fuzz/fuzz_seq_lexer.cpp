// SPDX-License-Identifier: GPL-3.0-or-later
// Input: lines of expression data; every span the editor colours must lie
// inside its line, in order, without overlapping.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "script/seq_lexer.h"
#include "support/fake_host.h"

namespace {

void check(std::string_view line, const std::vector<qv::SeqSpan>& spans) {
    size_t end = 0;
    for (const auto& s : spans) {
        if (s.length == 0 || s.start < end || s.start + s.length > line.size()) std::abort();
        end = s.start + s.length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qv::testing::FakeHost host;
    qv::Engine e(host);
    qv::SeqLineState state;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t lf = text.find('\n', start);
        const std::string_view line =
            text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        check(line, qv::classify_seq_line(e, line, state));
        check(line, qv::classify_expr_box(line));
        check(line, qv::classify_param_line(line));
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return 0;
}
