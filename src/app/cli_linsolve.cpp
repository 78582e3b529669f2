// SPDX-License-Identifier: GPL-3.0-or-later
// The lnsolv subcommand of quenvor-cli: the 線形解放 command over a whole selection.
#include "app/cli_linsolve.h"

#include <algorithm>
#include <optional>

#include "app/cli_vars.h"
#include "linsolve/ln_solv.h"
#include "symbolic/commands.h"

namespace qv {

void add_linsolve_command(CLI::App& app, LinsolveCommand& c) {
    c.app = app.add_subcommand("lnsolv", "solve the linear equations of SELECTION (Cramer's rule)");
    c.app
        ->add_option("--vars", c.vars,
                     "the chosen variables, comma-separated (solved in the order "
                     "they first occur)")
        ->type_name("x,y");
    c.app->add_option("SELECTION", c.selection, "n equations for n variables, each ended by ';'")
        ->type_name("")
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
    const SymCode r = ln_solv(s.engine, dialog);
    if (!dialog.bad.empty()) {
        usage = "--vars: " + dialog.bad + " is not a name of the selection";
        return usage_failed;
    }
    if (echo) {
        for (size_t i = given; i < s.host.expression_lines.size(); ++i)
            s.host.print_line(s.host.expression_lines[i]);
    }
    // A capacity that ran out is reported; when the enlarged attempt that the
    // user agreed to went through, that report is not the command's failure.
    const auto enlarged =
        std::count_if(s.host.boxes.begin(), s.host.boxes.end(), [](const auto& b) {
            return b.text == "バッファーを拡大して再度計算しますか？" && b.answer == Answer::Ok;
        });
    return failed(r) || s.engine.error_reports > enlarged || s.host.failure_boxes > 0
               ? exit_reported
               : exit_ok;
}

}  // namespace qv
