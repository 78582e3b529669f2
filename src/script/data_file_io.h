// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving the data files of the output-data window: the file
// access and text encodings around the table of graph/data_file.h.
#pragma once

#include <string>
#include <vector>

#include "core/engine.h"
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
// buffers. 1 loaded, 0 an empty file (nothing changes), -1 the file cannot be
// read ("ファイルが開けません"), -2 a refused line (its message); failures are
// reported (report_kind_error) and change nothing.
int open_data_file(Engine& e, const std::string& path, DataSep sep);

// 保存: writes the table to path (code page 932, LF line ends) through a
// temporary file, so a failure keeps the old file. 0 saved; -1 cannot open
// ("ファイルが開けません"), -2 a write or the close failed ("ファイルに書込めません"),
// both reported. On success dat_fname becomes the file's name.
int save_data_file(Engine& e, const std::string& path, const OutputTable& t);

}  // namespace qv
