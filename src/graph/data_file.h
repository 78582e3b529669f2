// SPDX-License-Identifier: GPL-3.0-or-later
// Data files of the output-data window: the checks and the reading of a
// comma- or blank-separated file into the plot buffers, and the text a saved
// table is written as. Opening, decoding and writing files is the caller's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"
#include "graph/output_table.h"

namespace qv {

enum class DataSep { Comma, Blank };

// The outcome of the checking pass.
enum class DataCheck {
    Ok,
    Empty,     // an empty file: nothing changes
    TooLong,   // "読込みバッファーサイズを越えました"
    BadFormat  // "不正なフォーマットです"
};

// The message of a failed check ("" for Ok and Empty).
const char* data_check_message(DataCheck c);

// The lines of a data file split into fields: lines[0] the names, then one
// line per point. Fields are the file's bytes, cut at the separators.
struct DataFile {
    std::vector<std::vector<std::string>> lines;
};

// The checking pass over the file's bytes. A line ends at LF (a CR before it
// is dropped) or at the end of the file; a line holds at most redfnc_bf - 2
// bytes before its line feed (the CR counted). Blank separation first turns
// TABs into blanks and runs of blanks into one, without leading or trailing
// blanks. Every line must have as many fields as the name line.
DataCheck parse_data_file(std::string_view bytes, DataSep sep, int redfnc_bf, DataFile& out);

// Puts a checked file into the plot buffers (locked meanwhile) and makes the
// grid the window shows: grf_cnt and plt_siz are raised when the file needs
// more (the buffers are then made anew), each column becomes a kind against
// the first column's x values (a single column against 0, 1, 2, ...),
// plt_src becomes 1 and dat_fname the name given. An empty field leaves that
// kind without a point in its row; an empty x field with a value beside it
// is refused with BadFormat before anything changes.
DataCheck load_data_file(Engine& e, const DataFile& f, const std::string& fname);

// 更新 and the window's creation: the grid filled anew from the plot buffers
// and kept as the grid read() sees. Returns a copy for the window.
OutputTable refresh_table(Engine& e);

// The grid a window opened now would show: the loaded file's grid while its
// data stand (plt_src 1), else the grid over the plot buffers.
OutputTable shown_table(Engine& e);

// The grid as a data file: the cells of columns 1 on, row by row, joined by
// "," and each row ended by "\n".
std::string data_file_text(const OutputTable& t);

}  // namespace qv
