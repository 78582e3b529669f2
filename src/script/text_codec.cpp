// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 932 and UTF-8 conversions over iconv.
#include "script/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <memory>

namespace qv {

namespace {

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
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // overlong forms, surrogates and code points past U+10FFFF
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += n + 1;
    }
    return true;
}

std::string file_text_to_utf8(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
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

bool utf8_to_cp932(std::string_view text, std::string& out) {
    Converter cd = open_converter("CP932", "UTF-8");
    if (!cd) return false;
    return convert(cd.get(), text, out, nullptr, 0);
}

}  // namespace qv
