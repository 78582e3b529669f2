// SPDX-License-Identifier: GPL-3.0-or-later
// One quenvor-cli session: its options, its engine and console host, its transcript.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/console_host.h"
#include "core/engine.h"
#include "graph/axis_settings.h"

namespace qv {

// The exit statuses of quenvor-cli: done, a failure was reported (a box, an
// error or a cut run), a usage error.
inline constexpr int exit_ok = 0;
inline constexpr int exit_reported = 1;
inline constexpr int exit_usage = 2;

// What a subcommand's runner returns after writing a usage error.
inline constexpr int usage_failed = -1;

// What the command line was asked to do, besides the subcommand itself.
struct CliOptions {
    std::vector<std::string> sets;     // FIELD=VALUE
    std::vector<std::string> params;   // lines appended to the parameter area
    std::vector<std::string> answers;  // ok | cancel | yes | no
    std::vector<std::string> axes;     // NAME=SCALE[,MIN,MAX]
    std::string plot_image;            // FILE.png or FILE.svg
    std::string plot_size;             // WxH or WxH@DPI
    bool json = false;
    std::string data;                  // a data file loaded into the table before the command
    std::string data_sep = "comma";    // comma | blank
    std::string save_data;             // where the table is saved after the command
    bool trust_file_settings = false;  // run: the file's path and ovwrite are taken
};

// One engine over a console host, set up from the options.
struct CliSession {
    ConsoleHost host;
    Engine engine;
    // Edit_Val after each calculation, none for one that failed.
    std::vector<std::optional<std::string>> results;
    std::vector<int> codes;
    std::optional<std::vector<std::string>> candidates;  // names the variable dialog offered
    AxisSettings axes;  // what the graph window's axis dialog would hold
    int plot_width = 0, plot_height = 0, plot_dpi = 0;  // --plot-size; 0 the window's

    explicit CliSession(const CliOptions& o) : host(!o.json), engine(host) {}
};

// Applies --set values; returns an error text for a bad one, else "".
std::string apply_settings(Settings& s, const std::vector<std::string>& sets);

// Parses the --answer words; returns an error text for a bad one, else "".
std::string parse_answers(const std::vector<std::string>& words, std::deque<Answer>& out);

// The --json transcript of a finished session. Every subcommand gives the same
// keys, empty where it has nothing to say, so that scripts can rely on them.
std::string transcript(CliSession& s);

// A --param line: it replaces the parameter line of the same name (the file's
// own), or is appended when there is none.
void set_param_line(ParamArea& params, const std::string& line);

}  // namespace qv
