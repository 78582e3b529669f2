// SPDX-License-Identifier: GPL-3.0-or-later
// File bytes into UTF-8 and back into code page 932.
#pragma once

#include <string>
#include <string_view>

namespace qv {

bool is_valid_utf8(std::string_view bytes);

// File bytes into the engine's UTF-8: valid UTF-8 stays as it is, anything else
// is read as code page 932 (bytes that are not code page 932 become U+FFFD).
std::string file_text_to_utf8(std::string_view bytes);

// UTF-8 into code page 932; false when some character has no code page 932 form.
bool utf8_to_cp932(std::string_view text, std::string& out);

}  // namespace qv
