// SPDX-License-Identifier: GPL-3.0-or-later
// The variable-selection dialog of quenvor-cli, answered from --vars.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "symbolic/commands.h"

namespace qv {

std::vector<std::string> split(const std::string& text, char sep);

// The variable-selection dialog of the command line: the --vars names are
// checked in the offered list and handed back in the list's order, as the
// window's check list does. A name the dialog does not offer is a usage error.
struct CheckedNames : VariableDialog {
    std::vector<std::string> vars;
    std::vector<std::string>* offered = nullptr;
    std::string bad;  // the first --vars name that was not offered
    std::optional<std::vector<std::string>> choose(const std::vector<std::string>& c) override;
};

}  // namespace qv
