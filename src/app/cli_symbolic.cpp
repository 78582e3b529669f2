// SPDX-License-Identifier: GPL-3.0-or-later
// The expand, forming and subst subcommands of quenvor-cli.
#include "app/cli_symbolic.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "app/cli_vars.h"
#include "core/error_report.h"
#include "symbolic/commands.h"
#include "symbolic/expand.h"

namespace qv {

namespace {

// On the command line expand's buffer is the result text itself, which grows
// as the work needs: the size it is given only says that no length is too
// long, so that memory alone bounds an expansion (a failed allocation has its
// own box).
constexpr int expand_size = std::numeric_limits<int>::max();

void select_all(CliSession& s, const std::string& text) {
    s.host.expression_lines = split(text, '\n');
    s.host.selection = text;
}

}  // namespace

bool SymbolicCommands::parsed() const {
    return expand->parsed() || forming->parsed() || subst->parsed();
}

void add_symbolic_commands(CLI::App& app, SymbolicCommands& c) {
    c.expand = app.add_subcommand("expand", "expand EXPR into a sum of products");
    c.expand->add_option("EXPR", c.expr, "an expression")->type_name("")->required();
    c.expand->fallthrough();

    c.forming = app.add_subcommand("forming", "bring the equations of SELECTION into normal form");
    c.forming->add_option("--vars", c.vars, "the chosen variables, comma-separated")
        ->type_name("x,y");
    c.forming->add_option("SELECTION", c.selection, "equations, each ended by ';'")
        ->type_name("")
        ->required();
    c.forming->fallthrough();

    c.subst = app.add_subcommand("subst", "replace variables of SELECTION by the copied EXPR");
    c.subst->add_option("--copy", c.copy, "the expression copied into the copy buffer")
        ->type_name("EXPR")
        ->required();
    c.subst->add_option("--vars", c.vars, "the variables to replace, comma-separated")
        ->type_name("x,y");
    c.subst->add_option("SELECTION", c.selection, "the text to substitute in")
        ->type_name("")
        ->required();
    c.subst->fallthrough();
}

int run_symbolic(CliSession& s, const SymbolicCommands& c, bool echo, std::string& usage) {
    Engine& e = s.engine;
    if (c.expand->parsed()) {
        std::string text = c.expr;
        const SymCode r = expand(e, text, expand_size);
        s.codes.push_back(as_shown(r));
        if (ok(r) && echo) s.host.print_line(text);
        // moved, not copied: a seq can run to megabytes
        s.results.push_back(ok(r) ? std::optional<std::string>(std::move(text)) : std::nullopt);
        // Some failures (a product that does not fit) have no box of their
        // own; they are shown in expand's words for a result too long.
        if (failed(r) && e.error_reports == 0 && s.host.failure_boxes == 0) {
            report_error(e, report_kind_error, "leng over : expand");
        }
        return failed(r) || e.error_reports > 0 ? 1 : 0;
    }

    CheckedNames dialog;
    if (!c.vars.empty()) dialog.vars = split(c.vars, ',');
    s.candidates.emplace();
    dialog.offered = &*s.candidates;
    SymCode r{0};
    if (c.forming->parsed()) {
        select_all(s, c.selection);
        r = forming(e, dialog);
    } else {
        s.host.selection = c.copy;
        r = sq_copy(e);
        select_all(s, c.selection);
        if (const SymCode t = subst(e, dialog); count_of(t) < count_of(r)) r = t;
    }
    if (!dialog.bad.empty()) {
        usage = "--vars: " + dialog.bad + " is not a name of the selection";
        return usage_failed;
    }
    if (echo) {
        // the lines the command appended after the selection
        for (size_t i = split(c.selection, '\n').size(); i < s.host.expression_lines.size(); ++i)
            s.host.print_line(s.host.expression_lines[i]);
    }
    // A command that failed (a box shown, a retry refused) is a failure of the run.
    return failed(r) || e.error_reports > 0 || s.host.failure_boxes > 0 ? exit_reported : exit_ok;
}

}  // namespace qv
