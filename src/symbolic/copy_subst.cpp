// SPDX-License-Identifier: GPL-3.0-or-later
// The copy buffer and the substitution command.
#include <algorithm>
#include <new>

#include "core/dlrslvd.h"
#include "core/error_report.h"
#include "core/text_util.h"
#include "symbolic/commands.h"
#include "symbolic/seq_text.h"

namespace qv {

namespace {

// The copy buffer is valid when the parser accepts it; an empty one is no
// expression (it would leave the operators around a variable without an operand).
void check_cpbuf(Engine& e) {
    std::string text = e.symbolic.cpbuf, left, right;
    int op = 0;
    if (text.empty() || failed(dlrslvd(e, text, left, right, op))) {
        warning_box(e.host, "不正な式です", "式コピー");
        e.symbolic.cpbuf_state = cpbuf_invalid;
    } else {
        e.symbolic.cpbuf_state = cpbuf_valid;
    }
}

// How loosely the copy binds: by the loosest operator outside its brackets.
enum class Binding { atom, product, sum, signed_sum, other };

Binding binding_of(const std::string& s) {
    Binding b = Binding::atom;
    if (!s.empty() && seqtext::is_sign(s[0])) return Binding::signed_sum;
    int depth = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
        if (depth != 0) continue;
        if (seqtext::is_sign(c) && !seqtext::is_exponent_sign(s, i)) {
            if (b == Binding::atom || b == Binding::product) b = Binding::sum;
        } else if (c == '*' && i + 1 < s.size() && s[i + 1] == '*') {
            return Binding::other;  // a power
        } else if (c == '*' || c == '/') {
            if (b == Binding::atom) b = Binding::product;
        } else if (seqtext::one_of(c, "%^&|<>=!~,")) {
            return Binding::other;
        }
    }
    return b;
}

// Whether the copy needs brackets in place of text[p, end): always after or
// before '*' or '/', and wherever an operator next to it would bind to a
// part of it (c-x with a+b is c-(a+b), x%3 with a+b is (a+b)%3, 2--a).
bool needs_brackets(Binding b, const std::string& text, size_t p, size_t end) {
    const char before = p > 0 ? text[p - 1] : '\0';
    const char after = end < text.size() ? text[end] : '\0';
    if (seqtext::one_of(before, "*/") || seqtext::one_of(after, "*/")) return true;
    if (b == Binding::atom) return false;
    const bool power_before = p >= 2 && text.compare(p - 2, 2, "**") == 0;
    const bool power_after = text.compare(end, 2, "**") == 0;
    if (power_before || power_after) return true;
    const bool opens = before == '\0' || seqtext::one_of(before, "(,=;");
    const bool closes = after == '\0' || seqtext::one_of(after, "),;=");
    switch (b) {
        case Binding::product:
            return !((opens || seqtext::one_of(before, "+-")) &&
                     (closes || seqtext::one_of(after, "+-")));
        case Binding::sum:
            return !((opens || before == '+') && (closes || seqtext::one_of(after, "+-")));
        case Binding::signed_sum:
            return !(opens && (closes || seqtext::one_of(after, "+-")));
        default:
            return !(opens && closes);
    }
}

}  // namespace

SymCode sq_copy(Engine& e) {
    try {
        std::string sel = e.host.selected_text();
        e.symbolic.cpbuf.clear();
        e.symbolic.cpbuf_state = cpbuf_invalid;
        delsp_f(sel);
        const size_t semi = sel.find(';');
        if (semi != std::string::npos) sel.resize(semi);
        drop_line_ends(sel);
        e.symbolic.cpbuf = std::move(sel);
        check_cpbuf(e);
        return e.symbolic.cpbuf_state == cpbuf_valid ? SymCode{0} : cmd_refused;
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "sq_copy");
    }
}

std::string cpbuf_dialog_text(const Engine& e) {
    return e.symbolic.cpbuf_state == cpbuf_valid ? e.symbolic.cpbuf : std::string();
}

void cpbuf_dialog_ok(Engine& e, const std::string& text) {
    e.symbolic.cpbuf = text;
    check_cpbuf(e);
}

SymCode subst(Engine& e, VariableDialog& dialog) {
    if (e.host.selected_text().empty() || e.symbolic.cpbuf_state != cpbuf_valid) return SymCode{0};
    vinp_list(e, dialog);
    if (e.symbolic.sel_state != sel_confirmed) return SymCode{0};
    try {
        const std::string& cp = e.symbolic.cpbuf;
        const Binding binding = binding_of(cp);
        size_t w = (cp.size() + 1) * static_cast<size_t>(std::max(e.symbolic.cand_count, 0)) + 3;
        while (true) {
            std::string text = e.host.selected_text();
            delsp_f(text);
            drop_line_ends(text);
            if (text.empty() || text.back() != ';') {
                warning_box(e.host, "式が終了していません", "式代入");
                return cmd_refused;
            }
            text.pop_back();

            bool found = false;
            bool over = false;
            for (const std::string& v : e.symbolic.sel_names) {
                if (v.empty()) continue;
                std::string out;
                size_t from = 0;
                // whole names only: x is not replaced in xa, exp(x1) or 2e5
                for (size_t p = seqtext::find_name(text, v); p != std::string::npos && !over;
                     p = seqtext::find_name(text, v, from)) {
                    out.append(text, from, p - from);
                    const size_t end = p + v.size();
                    if (needs_brackets(binding, text, p, end)) {
                        out += '(';
                        out += cp;
                        out += ')';
                    } else {
                        out += cp;
                    }
                    over = out.size() >= w;
                    found = true;
                    from = end;
                }
                if (over) break;
                out.append(text, from);
                if (out.size() >= w) {
                    over = true;
                    break;
                }
                text = std::move(out);
            }
            if (!over && found) {
                text += ';';
                over = text.size() >= w;
            }
            if (over) {
                w *= 2;
                continue;
            }
            if (!found) {
                warning_box(e.host, "代入する変数がありません", "式代入");
                return cmd_refused;
            }
            e.host.append_expression_line(text);
            return SymCode{0};
        }
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "subst");
    }
}

}  // namespace qv
