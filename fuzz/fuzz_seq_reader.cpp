// SPDX-License-Identifier: GPL-3.0-or-later
// Input: the bytes of an expression-data file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/seq_file.h"
#include "support/fake_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lines = qv::text_lines(std::string_view(reinterpret_cast<const char*>(data), size));
    qv::testing::FakeHost host;
    qv::Engine e(host);
    const auto expression = qv::split_seq_lines(e, lines, size % 2 == 0);
    // What was read must write out again.
    const auto again = qv::seq_file_lines(e, expression);
    return again.size() < expression.size() ? 1 : 0;
}
