// SPDX-License-Identifier: GPL-3.0-or-later
// The command line reordered so that operands come last, also those that start with "-".
#include "app/cli_args.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace qv {

namespace {

constexpr std::string_view with_value[] = {"--set",  "--param", "--answer",     "--timeout",
                                           "--vars", "--copy",  "--plot-image", "--plot-size",
                                           "--axis", "--data",  "--data-sep",   "--save-data"};
constexpr std::string_view flags[] = {"--json",    "--help",      "-h",
                                      "--version", "--no-params", "--trust-file-settings"};
constexpr std::string_view subcommands[] = {"calc", "run", "expand", "forming", "subst", "lnsolv"};

bool one_of(std::string_view w, const auto& list) {
    return std::find(std::begin(list), std::end(list), w) != std::end(list);
}

// "--set=digit=3": an option with its value in the same word.
bool option_with_value(std::string_view w) {
    const size_t eq = w.find('=');
    return eq != std::string_view::npos && one_of(w.substr(0, eq), with_value);
}

}  // namespace

std::string unknown_subcommand(const std::vector<std::string>& args) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& w = args[i];
        if (w == "--") return "";
        if (one_of(w, with_value)) {
            ++i;
            continue;
        }
        if (w.starts_with('-')) continue;
        return one_of(w, subcommands) ? "" : w;
    }
    return "";
}

std::string parse_timeout(const std::string& text, double& seconds) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    const bool number = end != begin && *end == '\0';
    // A number too large for a double ("1e400") is as good as no limit.
    if (number && errno == ERANGE && v > 0) {
        seconds = std::numeric_limits<double>::max();
        return "";
    }
    if (!number || !std::isfinite(v) || v <= 0) {
        return "--timeout needs a number of seconds above 0, such as 10 or 0.5, not " + text;
    }
    seconds = v;
    return "";
}

std::vector<std::string> operands_last(const std::vector<std::string>& args) {
    std::vector<std::string> out, operands;
    bool after_subcommand = false, user_dashes = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        if (i == 0 || user_dashes) {
            (user_dashes ? operands : out).push_back(w);
            continue;
        }
        if (one_of(w, with_value) && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (v.starts_with('-')) {
                out.push_back(w + "=" + v);
            } else {
                out.push_back(w);
                out.push_back(v);
            }
        } else if (one_of(w, flags) || option_with_value(w) || one_of(w, with_value)) {
            out.push_back(w);
        } else if (!after_subcommand) {
            out.push_back(w);
            after_subcommand = one_of(w, subcommands);
        } else if (w == "--") {
            user_dashes = true;
        } else {
            operands.push_back(w);
        }
    }
    if (!operands.empty()) {
        out.emplace_back("--");
        out.insert(out.end(), operands.begin(), operands.end());
    }
    return out;
}

}  // namespace qv
