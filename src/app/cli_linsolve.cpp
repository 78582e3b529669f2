// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli_linsolve.h"

#include <algorithm>
#include <optional>

#include "linsolve/ln_solv.h"
#include "symbolic/commands.h"

namespace qv {

namespace {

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

// Checks the --vars names in the dialog's list. The dialog hands back the
// checked names in its own order (the order of appearance), as the window's
// check list does, and that order is the order of the solution lines.
struct CheckedNames : VariableDialog {
    std::vector<std::string> vars;
    std::vector<std::string>* offered = nullptr;
    std::string bad;
    std::optional<std::vector<std::string>> choose(const std::vector<std::string>& c) override {
        *offered = c;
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
};

}  // namespace

void add_linsolve_command(CLI::App& app, LinsolveCommand& c) {
    c.app = app.add_subcommand("lnsolv", "solve the linear equations of SELECTION (Cramer's rule)");
    c.app
        ->add_option("--vars", c.vars,
                     "the chosen variables, comma-separated (solved in the order "
                     "they first occur)")
        ->type_name("x,y");
    c.app->add_option("SELECTION", c.selection, "n equations for n variables, each ended by ';'")
        ->required();
    c.app->fallthrough();
}

int run_linsolve(CliSession& s, const LinsolveCommand& c, bool echo, std::string& usage) {
    CheckedNames dialog;
    if (!c.vars.empty()) dialog.vars = split(c.vars, ',');
    s.candidates.emplace();
    dialog.offered = &*s.candidates;

    const size_t given = split(c.selection, '\n').size();
    s.host.expression_lines = split(c.selection, '\n');
    s.host.selection = c.selection;
    ln_solv(s.engine, dialog);
    if (!dialog.bad.empty()) {
        usage = "--vars: " + dialog.bad + " is not a name of the selection";
        return -1;
    }
    if (echo) {
        for (size_t i = given; i < s.host.expression_lines.size(); ++i)
            s.host.print_line(s.host.expression_lines[i]);
    }
    return s.engine.error_reports > 0 ? 1 : 0;
}

}  // namespace qv
