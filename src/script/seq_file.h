// SPDX-License-Identifier: GPL-3.0-or-later
// Expression-data (.SEQ) and parameter (.PAR) files, read and saved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"

namespace qv {

enum class FileResult { Ok, CannotOpen, CannotWrite };

// Text files larger than this are refused as unreadable: a device or a
// mistaken name must not fill the memory.
inline constexpr size_t max_text_file_bytes = size_t{256} << 20;

// The lines of a text file in UTF-8 (the file may be UTF-8 or code page 932;
// CR LF, LF or CR; a UTF-8 byte-order mark is dropped). False when it cannot
// be read: missing, a directory, a read error or too large.
bool read_text_file(const std::string& path, std::vector<std::string>& lines);

// The same for bytes already read.
std::vector<std::string> text_lines(std::string_view bytes);

// Writes lines with CR LF in code page 932 (UTF-8 when some character has no
// code page 932 form, so nothing is lost). The old file is replaced only once
// the new one is complete.
FileResult write_text_file(const std::string& path, const std::vector<std::string>& lines);

// Writes bytes as the whole file, through a temporary file beside it that
// replaces the old file only once it is complete.
FileResult write_file_bytes(const std::string& path, std::string_view bytes);

// Splits the lines of an expression-data file: the parameter area is refilled,
// the settings after the markers are taken over (and made valid; a line that is
// not an integer keeps the old setting), and the expression data is returned.
// plot_data: points are held, so the plot sizes must not change. A size above
// its upper limit keeps the old setting too, shown in a box ("設定値が上限を超え
// ています"); refused then becomes true.
std::vector<std::string> split_seq_lines(Engine& e, const std::vector<std::string>& lines,
                                         bool plot_data = false, bool* refused = nullptr);

// The lines of an expression-data file for the given expression data.
std::vector<std::string> seq_file_lines(Engine& e, const std::vector<std::string>& expression);

// The boxes of a failed save or load: "ファイルが開けません" / "ファイルに書込めません".
void report_save_failure(Engine& e, FileResult r);
void report_load_failure(Engine& e);

// Where the program reads and writes a file named by the user: an absolute name
// as it stands, anything else joined to the path setting with "/".
std::string path_join(const std::string& dir, const std::string& name);

}  // namespace qv
