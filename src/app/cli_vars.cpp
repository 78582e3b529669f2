// SPDX-License-Identifier: GPL-3.0-or-later
// The variable-selection dialog answered from --vars.
#include "app/cli_vars.h"

#include <algorithm>

#include "core/text_util.h"

namespace qv {

std::vector<std::string> split(const std::string& text, char sep) {
    const auto pieces = split_at(text, sep);
    return {pieces.begin(), pieces.end()};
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
