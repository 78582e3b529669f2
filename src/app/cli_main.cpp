// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-cli: the engine without a window, for batch runs and scripting.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/cli_linsolve.h"
#include "app/cli_plot.h"
#include "app/cli_session.h"
#include "app/cli_symbolic.h"
#include "core/solv_calc.h"
#include "graph/axis_settings.h"
#include "graph/plot_buffers.h"
#include "quenvor/version.h"
#include "script/run_control.h"
#include "script/seq_file.h"

namespace {

constexpr int exit_ok = 0;
constexpr int exit_reported = 1;
constexpr int exit_usage = 2;

int usage_error(const std::string& text) {
    std::cerr << "quenvor-cli: " << text << '\n';
    return exit_usage;
}

// Each EXPR as a single calculation typed into Edit_Seq and computed with F3.
void run_calc(qv::CliSession& s, const std::vector<std::string>& exprs, bool echo) {
    for (const auto& expr : exprs) {
        s.host.set_expr_box(expr);
        const int r = qv::calc_cmd(s.engine, qv::calc_show);
        s.codes.push_back(r);
        s.results.push_back(s.host.result);
        if (echo && r >= 0) s.host.print_line(s.host.result);
    }
}

// FILE as expression data, as the read command loads it: its parameter lines
// and settings replace the session's. False when it cannot be read.
bool load_seq(qv::CliSession& s, const std::string& file) {
    std::vector<std::string> lines;
    if (!qv::read_text_file(file, lines)) return false;
    s.host.expression_lines = qv::split_seq_lines(s.engine, lines);
    return true;
}

// A continuous run (F5) on the worker, waited for to its end.
void run_file(qv::CliSession& s, bool echo) {
    qv::plt_alloc(s.engine);  // with the sizes the file and --set left
    s.engine.line_no = 0;
    qv::RunControl run(s.engine);
    run.exe();
    run.wait();
    if (echo) s.host.print_line(s.host.status);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Quenvor, a calculator for numeric and symbolic algebra", "quenvor-cli"};
    app.set_version_flag("--version", "quenvor-cli " QV_VERSION);
    app.require_subcommand(1);
    qv::CliOptions opt;
    app.add_option("--set", opt.sets, "a settings field: FIELD=VALUE (digit, disp_form, ...)")
        ->type_name("FIELD=VALUE")
        ->allow_extra_args(false);
    app.add_option("--param", opt.params, "a line appended to the parameter area")
        ->type_name("LINE")
        ->allow_extra_args(false);
    app.add_option("--answer", opt.answers, "answer for a box with a choice: ok|cancel|yes|no")
        ->type_name("A")
        ->allow_extra_args(false);
    app.add_flag("--json", opt.json, "print a JSON transcript instead of text");
    app.add_option("--plot-image", opt.plot_image,
                   "after the command, draw the graph window's chart into FILE (.png or .svg)")
        ->type_name("FILE")
        ->allow_extra_args(false);
    app.add_option("--axis", opt.axes,
                   "an axis of the graph: x|y1|y2=lin|log[,MIN,MAX] (a manual range with MIN,MAX)")
        ->type_name("AXIS")
        ->allow_extra_args(false);

    std::vector<std::string> exprs;
    auto* calc = app.add_subcommand("calc", "compute each EXPR as a single calculation (F3)");
    calc->add_option("EXPR", exprs, "an expression or assignment")->required();
    calc->fallthrough();
    qv::SymbolicCommands symbolic;
    qv::add_symbolic_commands(app, symbolic);
    qv::LinsolveCommand lnsolv;
    qv::add_linsolve_command(app, lnsolv);

    std::string file;
    auto* run = app.add_subcommand("run", "read FILE as expression data and run it (F5)");
    run->add_option("FILE", file, "an expression-data file (.SEQ)")->required();
    run->fallthrough();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? exit_ok : exit_usage;
    }

    qv::CliSession s(opt);
    if (run->parsed() && !load_seq(s, file)) return usage_error("cannot read " + file);
    if (auto err = qv::apply_settings(s.engine.settings, opt.sets); !err.empty()) {
        return usage_error(err);
    }
    if (auto err = qv::parse_answers(opt.answers, s.host.answers); !err.empty()) {
        return usage_error(err);
    }
    for (const auto& a : opt.axes) {
        if (auto err = qv::apply_axis_option(s.axes, a); !err.empty()) {
            return usage_error(err);
        }
    }
    if (!opt.plot_image.empty() && !qv::image_path_ok(opt.plot_image)) {
        return usage_error("--plot-image needs a .png or .svg file: " + opt.plot_image);
    }
    for (const auto& line : opt.params)
        s.engine.params.append(line);

    if (calc->parsed()) run_calc(s, exprs, !opt.json);
    if (run->parsed()) run_file(s, !opt.json);
    if (symbolic.parsed()) {
        std::string usage;
        const int status = qv::run_symbolic(s, symbolic, !opt.json, usage);
        if (status < 0) return usage_error(usage);
        if (opt.json) std::cout << qv::transcript(s, symbolic.expand->parsed()) << '\n';
        return status;
    }
    if (lnsolv.app->parsed()) {
        std::string usage;
        const int status = qv::run_linsolve(s, lnsolv, !opt.json, usage);
        if (status < 0) return usage_error(usage);
        if (opt.json) std::cout << qv::transcript(s, false) << '\n';
        return status;
    }

    if (!opt.plot_image.empty()) {
        if (auto err = qv::write_plot_image(s, opt.plot_image); !err.empty()) {
            return usage_error(err);
        }
    }
    if (opt.json) std::cout << qv::transcript(s, calc->parsed()) << '\n';
    return s.engine.error_reports > 0 ? exit_reported : exit_ok;
}
