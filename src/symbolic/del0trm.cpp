// SPDX-License-Identifier: GPL-3.0-or-later
// Zero removal on raw expression texts (the determinant texts of the linear
// solver): zero factors, zero summands and the products they annihilate.
#include "symbolic/del0trm.h"

#include <algorithm>

#include "core/dlrslvd.h"
#include "core/error_report.h"
#include "core/text_util.h"
#include "symbolic/seq_text.h"

namespace qv {

using seqtext::is_sign;
using seqtext::one_of;

namespace {

// A zero that belongs to a number or a name is hidden behind this mark.
constexpr char mark = '!';

// A character of a name or a number, or the mark of a hidden zero.
bool in_name_or_number(char c) {
    return is_alnum(c) || c == '.' || c == '_' || c == mark;
}

bool is_exponent_at(const std::string& t, size_t sign_pos) {
    if (sign_pos < 2 || (t[sign_pos - 1] != 'e' && t[sign_pos - 1] != 'E')) return false;
    size_t j = sign_pos - 1;
    while (j > 0 && (is_digit(t[j - 1]) || t[j - 1] == '.'))
        --j;
    if (j == sign_pos - 1) return false;  // no mantissa before the e
    return j == 0 || !is_alpha(t[j - 1]);
}

size_t matching_open(const std::string& t, size_t close) {
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (t[i] == ')') ++depth;
        if (t[i] == '(' && --depth == 0) return i;
    }
    return std::string::npos;
}

struct Fail {
    const char* text;
    SymCode code;
};

// The end of the factor that starts at f: a bracket group, or a name or
// number up to the next operator or bracket. A name directly followed by '('
// (a call) is refused. Divisions that follow belong to the product too.
size_t factor_end(const std::string& t, size_t f, const Fail*& err) {
    static constexpr Fail unpaired{"BLAKET UNPAIRED", del0_bracket};
    static constexpr Fail call{"Illeagl Blaket index : del0trm", del0_bracket};
    size_t end = f;
    while (true) {
        if (end < t.size() && t[end] == '(') {
            const size_t close = matching_close(t, end);
            if (close == std::string::npos) {
                err = &unpaired;
                return 0;
            }
            end = close + 1;
        } else {
            while (end < t.size() &&
                   (!one_of(t[end], "+-*/()") || (is_sign(t[end]) && is_exponent_at(t, end))))
                ++end;
            if (end < t.size() && t[end] == '(') {
                err = &call;
                return 0;
            }
        }
        if (end >= t.size() || t[end] != '/') return end;
        ++end;
    }
}

// The start of the factor that ends just before pos, taking quotients in
// front of it along (a/b*0 is 0 as a whole).
size_t factor_start(const std::string& t, size_t pos, const Fail*& err) {
    static constexpr Fail unpaired{"BRACKET UNPAIRED", del0_bracket};
    static constexpr Fail stray{"Illeagl Blaket index : del0trm", del0_bracket};
    size_t start = pos;
    bool first = true;
    while (true) {
        if (start > 0 && t[start - 1] == ')') {
            const size_t open = matching_open(t, start - 1);
            if (open == std::string::npos) {
                err = &unpaired;
                return 0;
            }
            start = open;
            // a call: its name goes with its arguments
            while (start > 0 && (in_name_or_number(t[start - 1]) || t[start - 1] == '#'))
                --start;
        } else {
            while (start > 0) {
                const char c = t[start - 1];
                if (c == ')' && !first) break;
                if (c == ')') {
                    err = &stray;
                    return 0;
                }
                if (one_of(c, "*/(")) break;
                if (is_sign(c) && !is_exponent_at(t, start - 1)) break;
                --start;
            }
        }
        first = false;
        if (start == 0 || t[start - 1] != '/') return start;
        --start;  // the '/' and the dividend before it
        if (start == 0) return start;
    }
}

struct Zero {
    Engine& e;
    std::string& t;
    const Fail* err = nullptr;

    SymCode failed(const Fail& f) {
        err = &f;
        return f.code;
    }

    // 0*x: the factor after the zero goes with its '*'.
    SymCode phase_a() {
        static constexpr Fail div0{"0 DEVIDE SEQUENCE", del0_zero_divide};
        static constexpr Fail bad{"Illegal Character : del0a", del0_bad_char};
        for (size_t p; (p = t.find("0*")) != std::string::npos;) {
            const char before = p > 0 ? t[p - 1] : '\0';
            if (p > 0 &&
                (in_name_or_number(before) || (is_sign(before) && is_exponent_at(t, p - 1)))) {
                t[p] = mark;
                continue;
            }
            if (before == '/') return failed(div0);
            if (p > 0 && !one_of(before, "+-*(")) return failed(bad);
            const size_t end = factor_end(t, p + 2, err);
            if (err) return err->code;
            t.erase(p + 1, end - p - 1);
        }
        return SymCode{0};
    }

    // x*0: the factor before the zero goes with its '*'.
    SymCode phase_b() {
        static constexpr Fail bad{"Illegal Character : del0b", del0_bad_char};
        for (size_t p; (p = t.find("*0")) != std::string::npos;) {
            const char after = p + 2 < t.size() ? t[p + 2] : '\0';
            if (is_digit(after) || after == '.' || after == mark) {
                t[p + 1] = mark;
                continue;
            }
            if (after != '\0' && !one_of(after, "+-*/)")) return failed(bad);
            const size_t start = factor_start(t, p, err);
            if (err) return err->code;
            t.erase(start, p + 1 - start);
        }
        return SymCode{0};
    }

    // 0+x and 0-x: a zero summand goes with the sign in front of it.
    SymCode phase_cd(char op, bool& to_b) {
        static constexpr Fail div0{"0 DIVID Error : del0trm", del0_bad_char};
        static constexpr Fail bad{"Illegal Character : del0c", del0_bad_char};
        const char pat[] = {'0', op, '\0'};
        for (size_t p; (p = t.find(pat)) != std::string::npos;) {
            const char before = p > 0 ? t[p - 1] : '\0';
            if (p == 0 || before == '(') {
                t.erase(p, op == '+' ? 2 : 1);
            } else if (in_name_or_number(before) || (is_sign(before) && is_exponent_at(t, p - 1))) {
                t[p] = mark;
            } else if (is_sign(before)) {
                t.erase(p - 1, 2);
            } else if (before == '*') {
                to_b = true;
                return SymCode{0};
            } else if (before == '/') {
                return failed(div0);
            } else {
                return failed(bad);
            }
        }
        return SymCode{0};
    }

    // +0 and -0 that are left.
    SymCode phase_f() {
        static constexpr Fail bad{"Illegal Character : del0e", del0_bad_char};
        while (true) {
            size_t p = t.find("+0");
            if (p == std::string::npos) p = t.find("-0");
            if (p == std::string::npos) return SymCode{0};
            const char after = p + 2 < t.size() ? t[p + 2] : '\0';
            if (is_digit(after) || after == '.' || after == mark || is_exponent_at(t, p)) {
                t[p + 1] = mark;
                continue;
            }
            if (after != '\0' && !one_of(after, ")*+-/")) return failed(bad);
            size_t end = p + 2;
            // +0*x and +0/x are zero as a whole product.
            while (end < t.size() && (t[end] == '*' || t[end] == '/')) {
                end = factor_end(t, end + 1, err);
                if (err) return err->code;
            }
            t.erase(p, end - p);
        }
    }

    SymCode run() {
        const size_t guard = 4 * t.size() + 16;
        for (size_t round = 0; round < guard; ++round) {
            int phase = 0;
            while (phase < 6) {
                del_bracket(t);
                SymCode r{0};
                bool to_b = false;
                switch (phase) {
                    case 0:
                        r = phase_a();
                        break;
                    case 1:
                        r = phase_b();
                        break;
                    case 2:
                        r = phase_cd('+', to_b);
                        break;
                    case 3:
                        r = phase_cd('-', to_b);
                        break;
                    case 4:
                        for (size_t p; (p = t.find("(-0)")) != std::string::npos;)
                            t.replace(p, 4, 1, '0');
                        break;
                    case 5:
                        r = phase_f();
                        break;
                }
                if (qv::failed(r)) return r;
                phase = to_b ? 1 : phase + 1;
            }
            bool left = false;
            for (const char* pat : {"0*", "*0", "0+", "0-", "+0", "-0"})
                left = left || t.find(pat) != std::string::npos;
            if (!left) break;
        }
        return SymCode{0};
    }
};

}  // namespace

SymCode del0trm(Engine& e, std::string& text) {
    Zero z{e, text};
    const SymCode r = z.run();
    std::replace(text.begin(), text.end(), mark, '0');
    if (failed(r)) {
        report_error(e, report_kind_error, z.err->text);
        return r;
    }
    return SymCode{static_cast<int>(text.size())};
}

}  // namespace qv
