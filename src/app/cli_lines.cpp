// SPDX-License-Identifier: GPL-3.0-or-later
// The line session of quenvor-cli: calculations and the few commands around them.
#include "app/cli_lines.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "app/line_editor.h"
#include "core/result_codes.h"
#include "core/solv_calc.h"
#include "quenvor/version.h"
#include "symbolic/expand.h"

namespace qv {

namespace {

constexpr std::string_view prompt = "qv> ";

constexpr std::string_view command_help =
    "A line is a single calculation (as F3 computes it); name = expr stores a parameter.\n"
    ":params          list the parameter lines\n"
    ":clear           clear the parameters\n"
    ":set FIELD=VALUE change a setting (digit, disp_form, ...)\n"
    ":expand EXPR     expand EXPR into a sum of products\n"
    ":run FILE        read FILE as expression data and run it (F5; Ctrl-C cancels it)\n"
    ":help            this list\n"
    ":quit            end the session (as Ctrl-D does)\n";

std::string_view trimmed(std::string_view t) {
    const size_t b = t.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const size_t e = t.find_last_not_of(" \t");
    return t.substr(b, e - b + 1);
}

enum class Done { go_on, ok, failed, quit };

class Session {
  public:
    Session(CliSession& s, const LineCalls& calls, bool echo) : s_(s), calls_(calls), echo_(echo) {}

    Done line(std::string_view text) {
        text = trimmed(text);
        if (text.empty()) return Done::go_on;
        if (text.starts_with(':')) return command(text.substr(1));
        return calc(std::string(text));
    }

  private:
    Done calc(const std::string& expr) {
        s_.host.set_expr_box(expr);
        const CalcCode r = calc_cmd(s_.engine, calc_show);
        s_.codes.push_back(as_shown(r));
        if (failed(r)) {
            s_.results.emplace_back(std::nullopt);
            return Done::failed;
        }
        s_.results.emplace_back(s_.host.result);
        if (echo_) s_.host.print_line(s_.host.result);
        return Done::ok;
    }

    Done command(std::string_view text) {
        const size_t blank = text.find_first_of(" \t");
        const std::string_view name = text.substr(0, blank);
        const std::string arg{blank == std::string_view::npos ? "" : trimmed(text.substr(blank))};
        if (name == "quit" || name == "q") return Done::quit;
        if (name == "help") {
            std::fputs(command_help.data(), stdout);
            return Done::ok;
        }
        if (name == "params") {
            for (const auto& l : s_.engine.params.lines())
                s_.host.print_line(l);
            return Done::ok;
        }
        if (name == "clear") {
            s_.engine.params.clear();
            return Done::ok;
        }
        if (name == "set") {
            if (arg.empty()) return refuse(":set needs FIELD=VALUE, for example :set digit=8");
            const auto err = apply_settings(s_.engine.settings, {arg});
            return err.empty() ? Done::ok : refuse(err);
        }
        if (name == "expand") {
            if (arg.empty())
                return refuse(":expand needs an expression, for example :expand (a+b)^2");
            std::string t = arg;
            if (!ok(expand(s_.engine, t, INT_MAX))) return Done::failed;
            s_.host.print_line(t);
            return Done::ok;
        }
        if (name == "run") {
            if (arg.empty()) return refuse(":run needs a file name");
            return calls_.run_file(arg) ? Done::ok : Done::failed;
        }
        return refuse(":" + std::string(name) + " is no command; :help lists the commands");
    }

    Done refuse(const std::string& text) {
        std::cerr << "quenvor-cli: " << text << '\n';
        return Done::failed;
    }

    CliSession& s_;
    const LineCalls& calls_;
    bool echo_;
};

}  // namespace

int read_lines(CliSession& s, const LineCalls& calls, bool echo) {
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    // Boxes are messages beside the results: off a terminal they must not
    // mix with the results of a pipe.
    if (!terminal) s.host.box_out = stderr;
    if (terminal) std::setlocale(LC_CTYPE, "");  // readline edits the user's characters
    LineEditor editor(terminal ? session_history_file() : "", terminal);
    if (terminal && echo) {
        std::cout << "quenvor-cli " QV_VERSION
                     ": one calculation a line; :help lists the "
                     "commands, Ctrl-D ends.\n"
                  << std::flush;
    }
    Session session(s, calls, echo);
    bool failed = false;
    std::string text;
    for (;;) {
        const auto got = editor.read(terminal ? std::string(prompt) : "", text);
        if (got == LineEditor::Got::end) break;
        if (got == LineEditor::Got::interrupted) continue;
        if (terminal) editor.remember(std::string(trimmed(text)));
        const Done d = session.line(text);
        if (d == Done::quit) break;
        if (d == Done::failed) failed = true;
        std::fflush(stdout);
    }
    return terminal || !failed ? exit_ok : exit_reported;
}

}  // namespace qv
