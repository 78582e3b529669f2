// SPDX-License-Identifier: GPL-3.0-or-later
// The write() statement: text and computed values written to a file of the run.
#pragma once

#include <string>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// The longest precision a "%.N" placeholder may ask for; a larger one refuses
// the statement.
inline constexpr int write_precision_max = 99;

// The text of a write() cut at its placeholders, in the bytes written to the
// file: each piece up to a placeholder (code page 932, or its UTF-8 when some
// character has no form there), then the text after the last one.
struct WritePiece {
    std::string bytes;
    bool placeholder = false;  // a placeholder follows the bytes
    int precision = 8;         // its digits after the point (write_precision_max + 1 for more)
    size_t at = 0, end = 0;    // where it stands in the text
};
struct WriteForm {
    std::vector<WritePiece> pieces;
    std::string whole;  // the whole text's bytes, written as it stands without values
};

// The text cut as write() writes it.
WriteForm cut_write_text(const std::string& text);

// What write() was given, after parsing.
struct WriteArgs {
    std::string file;    // the file name, blanks removed
    std::string text;    // the text, escapes resolved
    std::string values;  // the value list, blanks removed
    // cut_write_text of text, made by anl_write (else cut at each write).
    bool cut = false;
    WriteForm form{};
};

// write -> "write(" file "," "\"" text "\"" ["," value {"," value}] ")" at pos,
// blanked. write_parsed, or anl_inside_word, write_unpaired (no ")"),
// write_no_text.
inline constexpr StmtCode write_parsed{1};
inline constexpr StmtCode write_unpaired{-2};
inline constexpr StmtCode write_no_text{-30};
StmtCode anl_write(Engine& e, std::string& text, size_t pos, WriteArgs& args);

// Computes the values and writes the text with them into the file. write_done,
// or write_uncomputed (a value cannot be computed) / write_bad_precision (a
// placeholder with a value asks for more than write_precision_max digits;
// nothing is written) / write_file_failed (the file cannot be had or written).
inline constexpr StmtCode write_done{2};
inline constexpr StmtCode write_uncomputed{-10};
inline constexpr StmtCode write_bad_precision{-20};
inline constexpr StmtCode write_file_failed{-50};
//
// The text is written up to each "%"; there the next value is written as
// "%.8E", or with N digits after the point for "%.N", and the "%" with the
// character after it (or with ".N") is consumed. A placeholder without a value
// left writes nothing; a "%" as the last character writes its value and ends
// the text. Without values the text is written as it stands.
//
// Files are named relative to the path setting (a name starting with "/" as it
// is). With ovwrite 0 (追加) the first write() of a run appends to the file;
// with ovwrite 1 (上書き) an existing file is emptied once "上書きしますか？" is
// answered Yes, and No makes every write() to it in this run fail.
StmtCode exe_write(Engine& e, const WriteArgs& args);

// The second half of exe_write: the text with values already computed (at
// their stored digits) written to the file. write_done, write_bad_precision
// or write_file_failed. open is the file's entry when the caller found its
// stream open (write_stream).
StmtCode write_computed(Engine& e, const WriteArgs& args, const std::vector<double>& values,
                        FileEntry* open = nullptr);

// The entry of the file when the run holds its stream open, so write_computed
// needs no box and no new entry; nullptr otherwise.
FileEntry* write_stream(Engine& e, const WriteArgs& args);

}  // namespace qv
