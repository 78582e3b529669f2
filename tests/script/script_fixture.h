// SPDX-License-Identifier: GPL-3.0-or-later
// ScriptTest: an engine with a fake host whose expression data a test fills.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine.h"
#include "script/qv_exe.h"
#include "support/fake_host.h"

namespace qv::testing {

// An engine with a fake host whose expression data the tests fill.
struct ScriptTest : ::testing::Test {
    FakeHost host;
    Engine e{host};

    // Runs lines as the expression data, the way a worker started by F5
    // (continuous) or F4 (step) does, but on this thread.
    StmtCode run(const std::vector<std::string>& lines, RunMode mode = RunMode::continuous) {
        host.expression_lines = lines;
        e.run.run_mode = mode;
        e.run.stop_req = 0;
        return run_seq(e);
    }

    // The value text of a parameter line ("" for none, "-" when it is missing).
    std::string value(const std::string& name) const {
        for (const auto& l : e.params.lines()) {
            const size_t eq = l.find(" = ");
            if (l.substr(0, eq) == name) return l.substr(eq + 3);
        }
        return "-";
    }

    // Each box with the status bar text and the status label it was shown with.
    struct Seen {
        std::string text, caption, status, label;
    };
    std::vector<Seen> seen() const { return seen_boxes(host); }
    static std::vector<Seen> seen_boxes(const FakeHost& h) {
        std::vector<Seen> out;
        std::string status, label;
        for (const auto& f : h.effects) {
            if (f.kind == Effect::Status) status = f.text;
            if (f.kind == Effect::Label) label = f.text;
            if (f.kind == Effect::Box) out.push_back({f.text, f.caption, status, label});
        }
        return out;
    }

    // The texts of the boxes shown, in order.
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& b : host.boxes())
            out.push_back(b.text);
        return out;
    }
};

}  // namespace qv::testing
