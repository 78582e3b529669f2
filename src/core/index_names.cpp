// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/index_names.h"

#include "core/number_format.h"
#include "core/solv_calc.h"

namespace qv {

int calc_para(Engine& e, std::string_view text, std::string& out) {
    const size_t open = text.find('[');
    if (open == std::string_view::npos) {
        out.assign(text);
        return 0;
    }
    std::string name(text.substr(0, open));

    // Indices are computed as integers with 5 digits; the user's choice comes back
    // on every path.
    const int saved_digit = e.settings.digit;
    const int saved_form = e.settings.disp_form;
    e.settings.digit = 5;
    e.settings.disp_form = form_integer;
    struct Restore {
        Engine& e;
        int digit, form;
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
        const int r = solv_calc(e, index, 2, value);
        if (r < 0) return r;
        const size_t dot = value.find('.');
        if (dot != std::string::npos) value.resize(dot);
        if (static_cast<int>(text.size() + value.size() + 3) >= e.settings.pn_buf) return -2;
        name += '[';
        name += value;
        name += ']';
        index.clear();
    }
    out = std::move(name);
    return 0;
}

}  // namespace qv
