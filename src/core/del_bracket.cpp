// SPDX-License-Identifier: GPL-3.0-or-later
// del_bracket: the redundant round brackets of an expression removed.
#include <vector>

#include "core/text_util.h"

namespace qv {

namespace {

bool is_sign(char c) {
    return c == '+' || c == '-';
}

// Counts and runs over the text, so that deciding a pair costs the same at
// any depth: a chain of 100,000 brackets must not rescan its content.
struct BracketScan {
    std::vector<int> ops;     // '*' and '/' before each position
    std::vector<int> signs;   // '+' and '-' before each position
    std::vector<int> digits;  // digits before each position
    std::vector<int> run;     // length of the run of digits and '.' starting here

    explicit BracketScan(const std::string& t)
        : ops(t.size() + 1), signs(t.size() + 1), digits(t.size() + 1), run(t.size() + 1) {
        for (size_t i = 0; i < t.size(); ++i) {
            ops[i + 1] = ops[i] + (t[i] == '*' || t[i] == '/');
            signs[i + 1] = signs[i] + is_sign(t[i]);
            digits[i + 1] = digits[i] + is_digit(t[i]);
        }
        for (size_t i = t.size(); i-- > 0;)
            run[i] = (is_digit(t[i]) || t[i] == '.') ? run[i + 1] + 1 : 0;
    }

    // A pair stays when its content is more than a plain operand: it holds '*' or
    // '/', or a sign other than the exponent sign of a leading number ("(2e-3)"
    // loses its brackets, "(e-3)" keeps them: e is a name there).
    bool keep(const std::string& t, size_t open, size_t close) const {
        const size_t from = open + 1;
        if (ops[close] - ops[from] > 0) return true;
        const int n = signs[close] - signs[from];
        if (n == 0) return false;
        if (n > 1) return true;
        const size_t e = from + static_cast<size_t>(run[from]);
        const bool exponent_sign = digits[e] - digits[from] > 0 && e + 1 < close &&
                                   (t[e] == 'e' || t[e] == 'E') && is_sign(t[e + 1]);
        return !exponent_sign;
    }
};

}  // namespace

int del_bracket(std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '(' && text[i + 1] == '+') text[i + 1] = ' ';

    const BracketScan scan(text);
    const size_t n = text.size();
    // The brackets of a call ("SIN(x)") are never redundant.
    auto call = [&](size_t open) { return open > 0 && is_alnum(text[open - 1]); };
    std::vector<size_t> open;
    for (size_t c = 0; c < n; ++c) {
        if (text[c] == '(') {
            open.push_back(c);
            continue;
        }
        if (text[c] != ')' || open.empty()) continue;
        const size_t o = open.back();
        open.pop_back();
        // "((x))": the outer pair goes, and so on outwards; brackets blanked
        // before count as gone. The outer '(' is the next one on the stack.
        size_t l = o, r = c;
        while (true) {
            while (l > 0 && text[l - 1] == ' ')
                --l;
            while (r + 1 < n && text[r + 1] == ' ')
                ++r;
            if (l == 0 || r + 1 >= n || text[l - 1] != '(' || text[r + 1] != ')' || open.empty() ||
                open.back() != l - 1 || call(l - 1))
                break;
            text[--l] = ' ';
            text[++r] = ' ';
            open.pop_back();
        }
        if (!call(o) && !scan.keep(text, o, c)) {
            text[o] = ' ';
            text[c] = ' ';
        }
    }
    delsp_f(text);
    return 0;
}

}  // namespace qv
