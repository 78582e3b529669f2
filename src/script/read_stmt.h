// SPDX-License-Identifier: GPL-3.0-or-later
// The read() statement: one field of a data file, or one cell of the
// output-data grid, assigned to a parameter.
#pragma once

#include <string>

#include "core/engine.h"

namespace qv {

// What read() was given, after parsing.
struct ReadArgs {
    std::string name;    // the output parameter ("" when the statement has no "name =")
    std::string file;    // empty: the output-data grid
    std::string column;  // expressions, blanks removed
    std::string index;
};

// The output name of "name =" whose "=" stands at eq: the word right before
// it (blanks between them skipped). The "=" and the name are blanked in text.
// sigma() takes its name the same way.
std::string take_output_name(std::string& text, size_t eq);

// read -> name "=" "read(" [file ","] column "," index ")" at pos, blanked
// with the "name =". 1, or -1 (keyword inside a word), -3 (no ")"), -30 (no
// index).
int anl_read(Engine& e, std::string& text, size_t pos, ReadArgs& args);

// Reads the field and assigns it. 1, or negative (reported or with its detail
// in the message buffer).
//
// From a file (named relative to the path setting; "/..." as it is): line
// `index` counting from 0, field `column` counting from 1, fields separated by
// ",", blanks ignored. Lines end with LF or CR LF, the last one also without;
// a line holds at most redfnc_bf - 2 bytes before its line feed. The file is
// read from its start for every read(); what write() wrote to it in this run
// is flushed first. From the grid: row `index`, cell `column` counting from 0.
// The field must be a number.
int exe_read(Engine& e, const ReadArgs& args);

}  // namespace qv
