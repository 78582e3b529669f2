// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving the data files of the output-data window: the file
// access and text encodings around the table of graph/data_file.h.
#pragma once

#include <string>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"
#include "graph/data_file.h"

namespace qv {

// The file dialogs of the output-data window.
inline constexpr const char* data_open_filter =
    "CSVファイル|*.CSV|TXTファイル|*.TXT|すべてのファイル|*.*";  // index 1 comma, 2 blank
inline constexpr const char* data_save_filter = "CSVファイル|*.CSV|全てのファイル|*.*";
inline constexpr const char* data_default_ext = "CSV";

// Before 開く: while plot data are held, asks "プロットデータが上書きされます"
// (OK / Cancel); false when the load must not go on.
bool load_allowed(Engine& e);

// The width in pixels of every grid column: 7 per byte of its longest cell in
// code page 932, at least 3 bytes.
std::vector<int> column_widths(const OutputTable& t);

// 開く: reads the file at path (code page 932 or UTF-8) into the plot
// buffers. data_loaded, data_empty (nothing changes), data_unreadable
// ("ファイルが開けません"), data_refused (a refused line, its message, with the
// line as line_no and the reason as the detail); failures are reported
// (report_kind_error) and change nothing. Values that are not finite load
// and are reported in a status box, since the graph cannot draw them.
inline constexpr FileCode data_loaded{1};
inline constexpr FileCode data_empty{0};
inline constexpr FileCode data_unreadable{-1};
inline constexpr FileCode data_refused{-2};
FileCode open_data_file(Engine& e, const std::string& path, DataSep sep);

// 保存: writes the table to path (code page 932, LF line ends) with
// write_file_bytes, so a failure keeps the old file. A table with characters
// that code page 932 lacks is saved in UTF-8 only when agree_to_utf8 agrees
// (data_declined: nothing is written). data_saved; data_unopened
// ("ファイルが開けません"), data_unwritten: refused or a write failed
// ("ファイルに書込めません"), both reported with the reason on a second line.
// On success dat_fname becomes the file's name.
inline constexpr FileCode data_saved{0};
inline constexpr FileCode data_unopened{-1};
inline constexpr FileCode data_unwritten{-2};
inline constexpr FileCode data_declined{-3};
FileCode save_data_file(Engine& e, const std::string& path, const OutputTable& t);

}  // namespace qv
