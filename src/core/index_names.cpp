// SPDX-License-Identifier: GPL-3.0-or-later
// calc_para: index expressions of names such as a[i+1] resolved to integers.
#include "core/index_names.h"

#include <cmath>

#include "core/number_format.h"
#include "core/solv_calc.h"

namespace qv {

namespace {

// Room for any finite double in the integer form: 309 integer digits, or
// "0." with 323 zeros and 14 digits.
constexpr int index_text_room = 400;

}  // namespace

CalcCode index_text(Engine& e, double v, int digit, size_t text_size, std::string& value) {
    if (!std::isfinite(v)) return index_unusable;
    if (ftoa_f(v, value, digit, index_text_room, DispForm::integer, e.settings.dgt_auto) != ftoa_ok)
        return index_unusable;
    const size_t dot = value.find('.');
    if (dot != std::string::npos) value.resize(dot);
    if (value == "-0") value = "0";
    if (static_cast<int>(text_size + value.size() + 3) >= e.settings.pn_buf) return index_unusable;
    return index_resolved;
}

CalcCode calc_para(Engine& e, std::string_view text, std::string& out) {
    const size_t open = text.find('[');
    if (open == std::string_view::npos) {
        out.assign(text);
        return index_resolved;
    }
    std::string name(text.substr(0, open));

    // Indices are computed as integers with 5 digits; the user's choice comes back
    // on every path.
    const int saved_digit = e.settings.digit;
    const DispForm saved_form = e.settings.disp_form;
    e.settings.digit = index_digits;
    e.settings.disp_form = DispForm::integer;
    struct Restore {
        Engine& e;
        int digit;
        DispForm form;
        ~Restore() {
            e.settings.digit = digit;
            e.settings.disp_form = form;
        }
    } restore{e, saved_digit, saved_form};

    int depth = 1;
    std::string index;
    for (char c : text.substr(open + 1)) {
        if (c == '[') {
            ++depth;
            continue;
        }
        if (c != ']') {
            index += c;
            continue;
        }
        if (--depth != 0) continue;
        std::string value;
        const CalcCode r = solv_calc(e, index, calc_silent, value);
        if (failed(r)) return r;
        // The index is the value's integer part as the integer form writes it
        // (with its digit count), whatever its size: the shown result may be
        // in the exponent form. -0.5 and -0 are index 0.
        if (failed(index_text(e, e.calc.last_value, e.settings.digit, text.size(), value)))
            return index_unusable;
        name += '[';
        name += value;
        name += ']';
        index.clear();
    }
    out = std::move(name);
    return index_resolved;
}

}  // namespace qv
