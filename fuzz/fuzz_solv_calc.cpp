// SPDX-License-Identifier: GPL-3.0-or-later
// Input: parameter lines, then the expression on the last line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/solv_calc.h"
#include "support/fake_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    const std::string expr = text.substr(start);

    qv::testing::FakeHost host;
    qv::Engine e(host);
    e.params.set_lines(lines);
    host.expr = expr;
    qv::calc_cmd(e, qv::calc_show);
    qv::expr_box_enter(e);
    std::string out;
    qv::solv_calc(e, expr, qv::calc_silent, out);
    return 0;
}
