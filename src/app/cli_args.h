// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's words put in the order its parser reads them.
#pragma once

#include <string>
#include <vector>

namespace qv {

// An expression may start with "-" ("calc -x", "expand -a*b"), which an option
// parser takes for an unknown option. After the subcommand every word that is
// none of the options (nor "-h") is moved, in its order, behind a "--", so it
// reads as an operand; "OPTION VALUE" with a value that starts with "-" becomes
// "OPTION=VALUE". Words after a "--" of the user's own stay operands. args[0]
// is the program name.
std::vector<std::string> operands_last(const std::vector<std::string>& args);

// The first word that stands where a subcommand would and is none (option
// values skipped), or "" when there is none. args[0] is the program name.
std::string unknown_subcommand(const std::vector<std::string>& args);

// The seconds of --timeout: a finite number above 0 (a huge one is no
// practical limit). An error text for anything else, else "".
std::string parse_timeout(const std::string& text, double& seconds);

}  // namespace qv
