// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-cli's own messages: file failures with the system's reason, the
// help's closing text, the check of standard output at the end.
#pragma once

#include <string>
#include <vector>

namespace qv {

// "cannot read FILE: REASON" for a file that read_text_file refused, with the
// system's reason (No such file or directory, Permission denied, ...).
std::string read_failure(const std::string& path);

// The lines of standard input as an expression-data file's ("run -"); an
// error text when it cannot be read, else "".
std::string read_stdin_lines(std::vector<std::string>& lines);

// The text after the options in --help: exit statuses, examples, the man page.
extern const char* const help_footer;

// The status to end with once everything is written: a standard output that
// could not be written (a full disk, a closed pipe) is a failure with a
// message on stderr, not a silent 0.
int finish_output(int status);

}  // namespace qv
