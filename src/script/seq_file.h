// SPDX-License-Identifier: GPL-3.0-or-later
// Expression-data (.SEQ) and parameter (.PAR) files, read and saved.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"
#include "script/safe_save.h"
#include "script/text_codec.h"

namespace qv {

// Text files larger than this are refused as unreadable: a device or a
// mistaken name must not fill the memory.
inline constexpr size_t max_text_file_bytes = size_t{256} << 20;

// The lines of a text file in UTF-8 (the file may be UTF-8 or code page 932,
// see reading_encoding; CR LF, LF or CR; a UTF-8 byte-order mark is dropped
// and means UTF-8). False when it cannot be read: missing, a directory, a
// read error or too large. read_as receives the encoding it was read in.
bool read_text_file(const std::string& path, std::vector<std::string>& lines,
                    TextEncoding* read_as = nullptr,
                    std::optional<TextEncoding> prefer = std::nullopt);

// The same for bytes already read.
std::vector<std::string> text_lines(std::string_view bytes, TextEncoding* read_as = nullptr,
                                    std::optional<TextEncoding> prefer = std::nullopt);

// Whether every line has a code page 932 form.
bool fits_cp932(const std::vector<std::string>& lines);

// Writes lines with CR LF in encoding through write_file_bytes: code page 932
// (lines that do not fit it give CannotWrite and write nothing) or UTF-8 with
// a byte-order mark, so that reading it back is never in doubt.
FileResult write_text_file(const std::string& path, const std::vector<std::string>& lines,
                           TextEncoding encoding = TextEncoding::cp932,
                           std::string* reason = nullptr);

// The question before a text that has no code page 932 form is saved in
// UTF-8: "コードページ932で表せない文字があります" ... (Yes / No). True when the
// user agrees.
// A file already known as UTF-8 (Engine::utf8_files) is not asked about.
bool agree_to_utf8(Engine& e, const std::string& file);

// The encoding path was read or saved in this session, if any.
std::optional<TextEncoding> known_encoding(const Engine& e, const std::string& path);
void note_encoding(Engine& e, const std::string& path, TextEncoding encoding);

// The encoding a save of lines to path takes: code page 932 when they fit it,
// else UTF-8 once agree_to_utf8 agrees; nullopt when the user declines.
std::optional<TextEncoding> save_encoding(Engine& e, const std::string& path,
                                          const std::vector<std::string>& lines);

// A file's path and ovwrite settings are taken only with the user's consent:
// the function gets what they change, in the program's words, and answers.
using SettingsConsent = std::function<bool(const std::string& change)>;

// The window's way: one question through the host, "ファイルの設定を使いますか？"
// (Yes / No, No the default).
bool ask_file_settings(Engine& e, const std::string& change);

// Splits the lines of an expression-data file: the parameter area is refilled,
// the settings after the markers are taken over (and made valid; a line that is
// not an integer keeps the old setting), and the expression data is returned.
// plot_data: points are held, so the plot sizes must not change. A size above
// its upper limit keeps the old setting too, shown in a box ("設定値が上限を超え
// ています"); refused then becomes true. A path or ovwrite that differs from the
// current setting is taken only when consent agrees (without one, the host
// is asked: ask_file_settings); a file decides no more where write() writes.
std::vector<std::string> split_seq_lines(Engine& e, const std::vector<std::string>& lines,
                                         bool plot_data = false, bool* refused = nullptr,
                                         const SettingsConsent& consent = {});

// The lines of an expression-data file for the given expression data.
std::vector<std::string> seq_file_lines(Engine& e, const std::vector<std::string>& expression);

// The boxes of a failed save or load: "ファイルが開けません" / "ファイルに書込めません",
// with the reason on a line of its own when there is one.
void report_save_failure(Engine& e, FileResult r, const std::string& reason = {});
void report_load_failure(Engine& e);

// A name joined to the path setting with "/" (an absolute name as it stands);
// write() and read() confine their names to the folder first (file_table.h).
std::string path_join(const std::string& dir, const std::string& name);

}  // namespace qv
