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
// A refused file names its line (from 1) and the reason, in English.
struct DataFile {
    std::vector<std::vector<std::string>> lines;
    size_t bad_line = 0;
    std::string reason;
};

// The checking pass over the file's bytes. A UTF-8 byte order mark at the
// start is dropped. A line ends at LF (a CR before it is dropped) or at the
// end of the file; a line holds at most redfnc_bf - 2 bytes before its line
// feed (the CR counted). Blank separation first turns TABs into blanks and
// runs of blanks into one, without leading or trailing blanks. A field in
// double quotes loses them ("" inside stands for one quote; with the comma,
// a quoted field may hold commas), as spreadsheets write them. Every line
// must have as many fields as the name line.
DataCheck parse_data_file(std::string_view bytes, DataSep sep, int redfnc_bf, DataFile& out);

// Puts a checked file into the plot buffers (locked meanwhile) and makes the
// grid the window shows: grf_cnt and plt_siz are raised when the file needs
// more (the buffers are then made anew), each column becomes a kind against
// the first column's x values (a single column against 0, 1, 2, ...),
// plt_src becomes 1 and dat_fname the name given. An empty field leaves that
// kind without a point in its row; an empty x field with a value beside it
// is refused with BadFormat before anything changes (the reason in f).
//
// A name line of pairs, x y x y ... with the same x name at every even place
// (at least two pairs), is the table's layout for kinds with their own x:
// each pair becomes one kind with its own x values.
DataCheck load_data_file(Engine& e, DataFile& f, const std::string& fname);

// The values of a loaded file that are not finite (INF, NAN): how many, and
// the line of the first. The graph cannot draw them.
struct NonFinite {
    size_t count = 0;
    size_t first_line = 0;
};
NonFinite non_finite_values(const DataFile& f);

// 更新 and the window's creation: the grid filled anew from the plot buffers
// and kept as the grid read() sees. Returns a copy for the window.
OutputTable refresh_table(Engine& e);

// The grid a window opened now would show: the loaded file's grid while its
// data stand (plt_src 1), else the grid over the plot buffers.
OutputTable shown_table(Engine& e);

// The grid as a data file: the cells of columns 1 on, row by row, joined by
// "," and each row ended by "\n". A cell holding a comma, a quote or blanks
// at an end is written in double quotes (a quote inside doubled), so that it
// reads back as one field.
std::string data_file_text(const OutputTable& t);

// A name line the loader takes for the layout of pairs (above).
bool paired_names(const std::vector<std::string>& names);

}  // namespace qv
