// SPDX-License-Identifier: GPL-3.0-or-later
// File bytes into UTF-8 and back into code page 932.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The encodings of the program's text files: code page 932 unless some
// character has no form there.
enum class TextEncoding { cp932, utf8 };

bool is_valid_utf8(std::string_view bytes);

// What encoding bytes are in. Bytes that are not UTF-8 are code page 932.
// Valid UTF-8 is UTF-8 too, but for one form: when every byte above ASCII
// lies in 0xA1..0xDF, the bytes read as half-width kana in code page 932
// (";ﾃｽﾄｱ") and as rare Latin letters in UTF-8 (";ýı"), and code page 932 is
// taken. The program's own UTF-8 files begin with a byte-order mark and are
// never taken for this.
TextEncoding detect_encoding(std::string_view bytes);

// The encoding bytes are read in: prefer when the bytes are valid in it (the
// encoding the file was read or saved in before), else detect_encoding.
TextEncoding reading_encoding(std::string_view bytes, std::optional<TextEncoding> prefer);

// File bytes into the engine's UTF-8 in encoding (code page 932 bytes that are
// not code page 932 become U+FFFD).
std::string file_text_to_utf8(std::string_view bytes, TextEncoding encoding);
// The same with the encoding detected.
std::string file_text_to_utf8(std::string_view bytes);

// UTF-8 into code page 932; false when some character has no code page 932 form.
bool utf8_to_cp932(std::string_view text, std::string& out);

}  // namespace qv
