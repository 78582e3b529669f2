// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 932 and UTF-8 conversions over iconv.
#include "script/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/text_util.h"

namespace qv {

namespace {

// The single bytes of code page 932 that are half-width katakana.
constexpr unsigned char half_width_kana_first = 0xA1;
constexpr unsigned char half_width_kana_last = 0xDF;

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

Converter open_converter(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    return Converter(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

// Converts all of in; an unconvertible sequence is replaced (when replacement
// is given) or ends the conversion with false.
bool convert(void* cd, std::string_view in, std::string& out, const char* replacement,
             size_t skip) {
    out.clear();
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buf[4096];
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        const size_t r = iconv(static_cast<iconv_t>(cd), &src, &left, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        if (!replacement) return false;
        // EILSEQ or EINVAL (a truncated sequence at the end)
        out += replacement;
        const size_t n = left < skip ? left : skip;
        src += n;
        left -= n;
    }
    return true;
}

}  // namespace

bool is_valid_utf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {  // most bytes of a file
            ++i;
            continue;
        }
        const size_t n = utf8_char_length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

TextEncoding detect_encoding(std::string_view bytes) {
    if (!is_valid_utf8(bytes)) return TextEncoding::cp932;
    bool above_ascii = false;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) continue;
        if (c < half_width_kana_first || c > half_width_kana_last) return TextEncoding::utf8;
        above_ascii = true;
    }
    return above_ascii ? TextEncoding::cp932 : TextEncoding::utf8;
}

TextEncoding reading_encoding(std::string_view bytes, std::optional<TextEncoding> prefer) {
    if (prefer == TextEncoding::utf8 && is_valid_utf8(bytes)) return TextEncoding::utf8;
    if (prefer == TextEncoding::cp932) {
        std::string out;
        Converter cd = open_converter("UTF-8", "CP932");
        if (cd && convert(cd.get(), bytes, out, nullptr, 0)) return TextEncoding::cp932;
    }
    return detect_encoding(bytes);
}

std::string file_text_to_utf8(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::utf8) return std::string(bytes);
    std::string out;
    Converter cd = open_converter("UTF-8", "CP932");
    if (!cd || !convert(cd.get(), bytes, out, "\xEF\xBF\xBD", 1)) {
        // no converter: keep the ASCII, mark the rest
        out.clear();
        for (char c : bytes)
            out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : "\xEF\xBF\xBD";
    }
    return out;
}

std::string file_text_to_utf8(std::string_view bytes) {
    return file_text_to_utf8(bytes, detect_encoding(bytes));
}

bool utf8_to_cp932(std::string_view text, std::string& out) {
    // CP932 keeps every ASCII byte as it is: most texts need no converter.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.assign(text);
        return true;
    }
    Converter cd = open_converter("CP932", "UTF-8");
    if (!cd) return false;
    return convert(cd.get(), text, out, nullptr, 0);
}

}  // namespace qv
