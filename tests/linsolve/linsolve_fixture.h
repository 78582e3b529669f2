// SPDX-License-Identifier: GPL-3.0-or-later
// An engine with a scripted variable dialog for the linear-solver tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/engine.h"
#include "support/fake_host.h"
#include "symbolic/commands.h"

namespace qv::testing {

// The variable dialog as a user answers it: checks the scripted names that
// it lists (in the list's order) and records what it was shown.
class ScriptedDialog : public VariableDialog {
  public:
    std::optional<std::vector<std::string>> check;  // nothing: Cancel
    std::vector<std::vector<std::string>> shown;

    std::optional<std::vector<std::string>> choose(
        const std::vector<std::string>& candidates) override {
        shown.push_back(candidates);
        if (!check) return std::nullopt;
        std::vector<std::string> out;
        for (const auto& c : candidates)
            if (std::find(check->begin(), check->end(), c) != check->end()) out.push_back(c);
        return out;
    }
};

class LinsolveTest : public ::testing::Test {
  protected:
    FakeHost host;
    Engine e{host};
    ScriptedDialog dialog;

    std::vector<std::string> box_texts() const {
        std::vector<std::string> out;
        for (const auto& b : host.boxes())
            out.push_back(b.text);
        return out;
    }
};

}  // namespace qv::testing
