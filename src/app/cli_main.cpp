// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-cli: the engine without a window, for batch runs and scripting.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>

#include "app/cli_args.h"
#include "app/cli_lines.h"
#include "app/cli_linsolve.h"
#include "app/cli_messages.h"
#include "app/cli_plot.h"
#include "app/cli_session.h"
#include "app/cli_symbolic.h"
#include "core/error_report.h"
#include "core/solv_calc.h"
#include "graph/axis_settings.h"
#include "graph/plot_buffers.h"
#include "quenvor/version.h"
#include "script/data_file_io.h"
#include "script/run_control.h"
#include "script/seq_file.h"

namespace {

using qv::exit_ok;
using qv::exit_reported;
using qv::exit_usage;

int usage_error(const std::string& text) {
    std::cerr << "quenvor-cli: " << text << '\n';
    return exit_usage;
}

// Each EXPR as a single calculation typed into Edit_Seq and computed with F3.
void run_calc(qv::CliSession& s, const std::vector<std::string>& exprs, bool echo) {
    for (const auto& expr : exprs) {
        s.host.set_expr_box(expr);
        const qv::CalcCode r = qv::calc_cmd(s.engine, qv::calc_show);
        s.codes.push_back(qv::as_shown(r));
        s.results.push_back(ok(r) ? std::optional<std::string>(s.host.result) : std::nullopt);
        if (echo && ok(r)) s.host.print_line(s.host.result);
    }
}

// FILE as expression data, as the read command loads it: its parameter lines
// and settings replace the session's, path and ovwrite only with trust; "-" is
// standard input. An error text with the reason when it cannot be read.
std::string load_seq(qv::CliSession& s, const std::string& file, bool trust, bool& refused) {
    std::vector<std::string> lines;
    if (file == "-") {
        if (auto err = qv::read_stdin_lines(lines); !err.empty()) return err;
    } else if (!qv::read_text_file(file, lines)) {
        return qv::read_failure(file);
    }
    // The session's own folder and write() mode stay unless the user says the
    // file may choose them; what the file asked for is said on stderr.
    auto consent = [&](const std::string& change) {
        if (trust) return true;
        std::cerr << "quenvor-cli: " << file << " asks for other file settings, kept as they are"
                  << " (--trust-file-settings takes them):\n"
                  << change << '\n';
        return false;
    };
    s.host.expression_lines = qv::split_seq_lines(s.engine, lines, false, &refused, consent);
    return "";
}

// Ctrl-C during a run: the first one cancels it as F8 does, a second one ends
// the program at once (the handler is reset by its first call).
volatile std::sig_atomic_t interrupted = 0;

extern "C" void on_interrupt(int) {
    interrupted = 1;
}

using Clock = std::chrono::steady_clock;

// A worker that has been asked to stop gets this long to reach the end of its
// statement before the program ends without it.
constexpr auto stop_grace = std::chrono::seconds(5);
// How often a waiting run looks at Ctrl-C and the time limit.
constexpr auto check_tick = std::chrono::milliseconds(10);

// Why a run was cut short from outside, if it was.
enum class Cut { none, interrupt, timeout };

// A continuous run (F5) on the worker, waited for to its end, a cancel (Ctrl-C
// or the time limit) or, when the worker does not stop, the end of the grace.
Cut run_file(qv::CliSession& s, bool echo, double timeout) {
    s.engine.line_no = 0;
    interrupted = 0;

    struct sigaction sa {};
    sa.sa_handler = on_interrupt;
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    struct sigaction old {};
    sigaction(SIGINT, &sa, &old);
    // A parent may have started us with SIGINT blocked: Ctrl-C must still
    // reach the handler (a signal already waiting arrives here).
    sigset_t only_int, old_mask;
    sigemptyset(&only_int);
    sigaddset(&only_int, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &only_int, &old_mask);

    // Elapsed time is compared in seconds as a double: a limit of any size
    // (1e300 s) is no practical limit, never an overflow to a past time.
    const auto start = Clock::now();
    auto over_time = [&] {
        return timeout > 0 &&
               std::chrono::duration<double>(Clock::now() - start).count() >= timeout;
    };
    Cut cut = Cut::none;
    Clock::time_point cut_at{};
    // The worker's end wakes this thread at once; the wait is cut into ticks
    // only to look at Ctrl-C and the time limit.
    std::mutex end_mutex;
    std::condition_variable end_cv;
    bool ended = false;
    qv::RunHooks hooks;
    hooks.deliver = [&](std::function<void()> end_run) {
        end_run();
        std::lock_guard lock(end_mutex);
        ended = true;
        end_cv.notify_all();
    };
    qv::RunControl run(s.engine, std::move(hooks));
    run.exe();
    std::unique_lock lock(end_mutex);
    while (!ended && run.busy()) {
        if (cut == Cut::none && (interrupted || over_time())) {
            cut = interrupted ? Cut::interrupt : Cut::timeout;
            cut_at = Clock::now();
            lock.unlock();
            run.cancel();
            lock.lock();
        }
        if (cut != Cut::none && Clock::now() - cut_at > stop_grace) {
            std::fputs("quenvor-cli: the run did not stop; ending without it\n", stderr);
            std::_Exit(exit_reported);
        }
        end_cv.wait_for(lock, check_tick, [&] { return ended; });
    }
    lock.unlock();
    run.wait();
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    sigaction(SIGINT, &old, nullptr);
    if (cut == Cut::timeout) {
        std::cerr << "quenvor-cli: the run was stopped after " << timeout << " s (--timeout)\n";
    }
    if (echo) s.host.print_line(s.host.status);
    return cut;
}

// What the window shows after a run besides the status: the parameter area.
// In writes of many lines at a time: an area of many lines (a filled array)
// costs a call a line otherwise.
void print_params(const qv::CliSession& s) {
    constexpr size_t chunk = 64 * 1024;
    std::string text;
    text.reserve(chunk + 256);
    s.engine.params.read([&](const qv::ParamTable& t) {
        for (const std::string& line : t.lines()) {
            text += line;
            text += '\n';
            if (text.size() >= chunk) {
                s.host.print_text(text);
                text.clear();
            }
        }
    });
    s.host.print_text(text);
}

// 1 when an error was reported or a failure was shown in a box.
int failure_status(const qv::CliSession& s) {
    return s.engine.error_reports > 0 || s.host.failure_boxes > 0 ? exit_reported : exit_ok;
}

}  // namespace

static int cli_main(int argc, char** argv) {
    CLI::App app{"Quenvor, a calculator for numeric and symbolic algebra", "quenvor-cli"};
    app.set_version_flag("--version", "quenvor-cli " QV_VERSION);
    app.require_subcommand(0, 1);
    app.footer(qv::help_footer);
    qv::CliOptions opt;
    app.add_option("--set", opt.sets, "a settings field: FIELD=VALUE (digit, disp_form, ...)")
        ->type_name("FIELD=VALUE")
        ->allow_extra_args(false);
    app.add_option("--param", opt.params,
                   "a parameter line; it replaces the line of the same name, or is appended")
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
    app.add_option("--plot-size", opt.plot_size,
                   "the --plot-image picture's size in pixels and its resolution: WxH[@DPI]")
        ->type_name("SIZE")
        ->allow_extra_args(false);
    app.add_option("--axis", opt.axes,
                   "an axis of the graph: x|y1|y2=lin|log[,MIN,MAX] (a manual range with MIN,MAX)")
        ->type_name("AXIS")
        ->allow_extra_args(false);
    std::string timeout_text;
    app.add_option("--timeout", timeout_text,
                   "run: cancel the run after SECONDS as F8 does (exit status 1)")
        ->type_name("SECONDS");
    bool no_params = false;
    app.add_flag("--no-params", no_params, "run: leave out the parameter lines after the status");
    app.add_option("--data", opt.data, "a data file loaded into the output-data table first")
        ->type_name("FILE")
        ->allow_extra_args(false);
    app.add_option("--data-sep", opt.data_sep, "the separator of the --data file")
        ->check(CLI::IsMember({"comma", "blank"}).description(""))
        ->type_name("comma|blank")
        ->allow_extra_args(false);
    app.add_option("--save-data", opt.save_data, "save the output-data table after the command")
        ->type_name("FILE")
        ->allow_extra_args(false);
    app.add_flag("--trust-file-settings", opt.trust_file_settings,
                 "run: take the path and ovwrite settings of FILE (kept otherwise)");

    std::vector<std::string> exprs;
    auto* calc = app.add_subcommand(
        "calc", "compute each EXPR as a single calculation (F3); without EXPR, read lines");
    calc->add_option("EXPR", exprs, "an expression or assignment")->type_name("");
    calc->fallthrough();
    qv::SymbolicCommands symbolic;
    qv::add_symbolic_commands(app, symbolic);
    qv::LinsolveCommand lnsolv;
    qv::add_linsolve_command(app, lnsolv);

    std::string file;
    auto* run = app.add_subcommand(
        "run", "read FILE as expression data, run it (F5), print the status and the parameters");
    run->add_option("FILE", file, "an expression-data file (.SEQ); - reads standard input")
        ->type_name("")
        ->required();

    run->fallthrough();

    try {
        const std::vector<std::string> args(argv, argv + argc);
        if (auto word = qv::unknown_subcommand(args); !word.empty()) {
            return usage_error(word +
                               " is no subcommand; the subcommands are calc, run, expand, "
                               "forming, subst and lnsolv (quenvor-cli --help)");
        }
        std::vector<std::string> words = qv::operands_last(args);
        std::reverse(words.begin(), words.end());
        words.pop_back();  // the program name
        app.parse(words);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? exit_ok : exit_usage;
    }

    double timeout = 0;
    if (!timeout_text.empty()) {
        if (auto err = qv::parse_timeout(timeout_text, timeout); !err.empty())
            return usage_error(err);
        // The other commands run on this thread, with no statement boundary
        // to stop them at.
        if (!run->parsed()) return usage_error("--timeout applies to run only");
    }
    qv::CliSession s(opt);
    bool refused = false;
    if (run->parsed()) {
        if (auto err = load_seq(s, file, opt.trust_file_settings, refused); !err.empty())
            return usage_error(err);
    }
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
    if (!opt.plot_size.empty() &&
        !qv::parse_image_size(opt.plot_size, s.plot_width, s.plot_height, s.plot_dpi)) {
        return usage_error(
            "--plot-size needs WxH or WxH@DPI (50 to 10000 pixels, 30 to 2400 DPI): " +
            opt.plot_size);
    }
    for (const auto& line : opt.params)
        qv::set_param_line(s.engine.params, line);

    // The plot buffers with the sizes the file and --set left, then the data
    // file as the output-data window's open command loads it.
    qv::plt_alloc(s.engine);
    if (!opt.data.empty()) {
        if (!std::ifstream(opt.data, std::ios::binary))
            return usage_error(qv::read_failure(opt.data));
        const auto sep = opt.data_sep == "blank" ? qv::DataSep::Blank : qv::DataSep::Comma;
        if (failed(qv::open_data_file(s.engine, opt.data, sep))) {
            if (opt.json) std::cout << qv::transcript(s) << '\n';
            return exit_reported;
        }
    }
    // The window's save command once the command is done (a failure is reported).
    // A table that code page 932 cannot hold is saved in UTF-8, and said so.
    auto save = [&] {
        if (opt.save_data.empty()) return;
        const qv::OutputTable& table = qv::shown_table(s.engine);
        if (std::string bytes; !qv::utf8_to_cp932(qv::data_file_text(table), bytes)) {
            std::cerr << "quenvor-cli: " << opt.save_data
                      << " is saved in UTF-8: some characters have no code page 932 form\n";
            qv::note_encoding(s.engine, opt.save_data, qv::TextEncoding::utf8);
        }
        qv::save_data_file(s.engine, opt.save_data, table);
    };

    // No subcommand, or calc without EXPR: one calculation a line.
    const bool no_subcommand =
        !calc->parsed() && !run->parsed() && !symbolic.parsed() && !lnsolv.app->parsed();
    if (no_subcommand || (calc->parsed() && exprs.empty())) {
        qv::LineCalls calls;
        calls.run_file = [&](const std::string& f) {
            bool file_refused = false;
            if (auto err = load_seq(s, f, opt.trust_file_settings, file_refused); !err.empty()) {
                std::cerr << "quenvor-cli: " << err << '\n';
                return false;
            }
            if (file_refused) return false;
            const int reports = s.engine.error_reports, boxes = s.host.failure_boxes;
            const Cut c = run_file(s, !opt.json, 0);
            if (!opt.json) print_params(s);
            return c == Cut::none && s.engine.error_reports == reports &&
                   s.host.failure_boxes == boxes;
        };
        const int status = qv::read_lines(s, calls, !opt.json);
        const int reports = s.engine.error_reports, boxes = s.host.failure_boxes;
        save();
        if (opt.json) std::cout << qv::transcript(s) << '\n';
        const bool saved = s.engine.error_reports == reports && s.host.failure_boxes == boxes;
        return saved ? status : std::max(status, int{exit_reported});
    }
    if (calc->parsed()) run_calc(s, exprs, !opt.json);
    Cut cut = Cut::none;
    if (run->parsed()) {
        // A file whose sizes were refused is not run with other sizes than it asks for.
        if (refused) {
            std::cerr << "quenvor-cli: " << file << " is not run: a size is above its limit\n";
        } else {
            try {
                cut = run_file(s, !opt.json, timeout);
                if (!opt.json && !no_params) print_params(s);
            } catch (const std::bad_alloc&) {
                qv::report_alloc_failure(s.engine, "quenvor-cli");
            }
        }
    }
    if (symbolic.parsed()) {
        std::string usage;
        const int status = qv::run_symbolic(s, symbolic, !opt.json, usage);
        if (status == qv::usage_failed) return usage_error(usage);
        save();
        if (opt.json) std::cout << qv::transcript(s) << '\n';
        return std::max(status, failure_status(s));
    }
    if (lnsolv.app->parsed()) {
        std::string usage;
        const int status = qv::run_linsolve(s, lnsolv, !opt.json, usage);
        if (status == qv::usage_failed) return usage_error(usage);
        // run_linsolve has judged the reports of the solution (a capacity
        // that ran out and was enlarged is no failure); saving may add more
        const int reports = s.engine.error_reports, boxes = s.host.failure_boxes;
        save();
        if (opt.json) std::cout << qv::transcript(s) << '\n';
        const bool saved = s.engine.error_reports == reports && s.host.failure_boxes == boxes;
        return saved ? status : std::max(status, int{exit_reported});
    }

    if (!opt.plot_image.empty()) {
        if (auto err = qv::write_plot_image(s, opt.plot_image); !err.empty()) {
            return usage_error(err);
        }
    }
    save();
    if (opt.json) std::cout << qv::transcript(s) << '\n';
    // A run cut short from outside has not done its work.
    return cut != Cut::none ? exit_reported : failure_status(s);
}

int main(int argc, char** argv) {
    return qv::finish_output(cli_main(argc, argv));
}
