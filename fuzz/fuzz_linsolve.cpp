// SPDX-License-Identifier: GPL-3.0-or-later
// Input "M" then rows of a raw matrix ("a|b|...|right side" per line): the
// solver alone. Otherwise: the chosen variables comma-separated on the first
// line, the selected equations after it: the 線形解放 command.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "linsolve/linsolve.h"
#include "linsolve/ln_solv.h"
#include "support/fake_host.h"

namespace {

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p; (p = text.find(sep, start)) != std::string::npos; start = p + 1)
        out.push_back(text.substr(start, p - start));
    out.push_back(text.substr(start));
    return out;
}

struct Check : qv::VariableDialog {
    std::vector<std::string> vars;
    std::optional<std::vector<std::string>> choose(const std::vector<std::string>& c) override {
        std::vector<std::string> out;
        for (const auto& name : c)
            if (std::find(vars.begin(), vars.end(), name) != vars.end()) out.push_back(name);
        return out;
    }
};

// Seven or more equations take seconds by their n! products, and a run
// would take them for hangs.
constexpr size_t most_equations = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    qv::testing::FakeHost host;
    qv::Engine e(host);
    if (!text.empty() && text[0] == 'M') {
        const auto rows = split(text.substr(1), '\n');
        const size_t n = std::min<size_t>(rows.size(), most_equations);
        qv::StringMatrix a(n, std::vector<std::string>(n));
        std::vector<std::string> b(n), names(n);
        for (size_t i = 0; i < n; ++i) {
            const auto cells = split(rows[i], '|');
            for (size_t j = 0; j < n && j < cells.size(); ++j)
                a[i][j] = cells[j];
            if (cells.size() > n) b[i] = cells[n];
            names[i] = "x" + std::to_string(i);
        }
        qv::mtrxaslv(e, a, static_cast<int>(n), b, names);
        return 0;
    }
    const size_t nl = text.find('\n');
    Check dialog;
    dialog.vars = split(text.substr(0, nl), ',');
    if (dialog.vars.size() > most_equations) return 0;
    host.selection = nl == std::string::npos ? "" : text.substr(nl + 1);
    qv::ln_solv(e, dialog);
    return 0;
}
