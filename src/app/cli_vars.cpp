// SPDX-License-Identifier: GPL-3.0-or-later
// The variable-selection dialog answered from --vars.
#include "app/cli_vars.h"

#include <algorithm>

namespace qv {

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p = text.find(sep); p != std::string::npos; p = text.find(sep, start)) {
        out.push_back(text.substr(start, p - start));
        start = p + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

std::optional<std::vector<std::string>> CheckedNames::choose(const std::vector<std::string>& c) {
    if (offered) *offered = c;
    for (const auto& v : vars) {
        if (std::find(c.begin(), c.end(), v) == c.end()) {
            bad = v;
            return std::nullopt;
        }
    }
    std::vector<std::string> checked;
    for (const auto& name : c)
        if (std::find(vars.begin(), vars.end(), name) != vars.end()) checked.push_back(name);
    return checked;
}

}  // namespace qv
