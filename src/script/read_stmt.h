// SPDX-License-Identifier: GPL-3.0-or-later
// The read() statement: one field of a data file, or one cell of the
// output-data grid, assigned to a parameter.
#pragma once

#include <string>

#include "core/engine.h"
#include "core/result_codes.h"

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

// The parameter an output name stands for (its indices computed) into name.
// 0, or bad_name after reporting "出力パラメータ名が不正です" for a missing or
// bad name. sigma() checks its name the same way.
StmtCode output_param(Engine& e, const std::string& given, std::string& name, StmtCode bad_name);

// read -> name "=" "read(" [file ","] column "," index ")" at pos, blanked
// with the "name =". read_parsed, or anl_inside_word, read_unpaired (no ")"),
// read_no_index.
inline constexpr StmtCode read_parsed{1};
inline constexpr StmtCode read_unpaired{-3};
inline constexpr StmtCode read_no_index{-30};
StmtCode anl_read(Engine& e, std::string& text, size_t pos, ReadArgs& args);

// Reads the field and assigns it. read_done, or a failure: reported where it
// is raised, or with its detail in the message buffer (read_not_number), or
// recorded by the file table (read_file_unopened) or reported by add_para
// (read_store_failed).
inline constexpr StmtCode read_done{1};
inline constexpr StmtCode read_bad_name{-1};    // the output parameter
inline constexpr StmtCode read_bad_column{-2};  // the column cannot be computed
inline constexpr StmtCode read_bad_index{-3};   // the index cannot be computed
inline constexpr StmtCode read_no_data{-4};     // no grid to read from
inline constexpr StmtCode read_no_row{-5};      // no such index (row or line)
inline constexpr StmtCode read_no_column{-6};   // no such column in the row or line
inline constexpr StmtCode read_not_number{-7};
inline constexpr StmtCode read_line_too_long{-10};  // a line longer than redfnc_bf - 2
inline constexpr StmtCode read_store_failed{-20};
inline constexpr StmtCode read_file_unopened{-50};
//
// From a file (named relative to the path setting; "/..." as it is): line
// `index` counting from 0, field `column` counting from 1, fields separated by
// ",", blanks ignored. Lines end with LF or CR LF, the last one also without;
// a line holds at most redfnc_bf - 2 bytes before its line feed. The file is
// read from its start for every read(); what write() wrote to it in this run
// is flushed first. From the grid: row `index`, cell `column` counting from 0.
// The field must be a number.
StmtCode exe_read(Engine& e, const ReadArgs& args);

}  // namespace qv
