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

void drop_line_ends(std::string& s) {
    std::erase_if(s, [](char c) { return c == '\n' || c == '\r'; });
}

void box(Engine& e, const char* text, const char* caption) {
    e.host.message_box(text, caption, Buttons::Ok, Icon::Exclamation, Answer::Ok);
}

// The copy buffer is valid when the parser accepts it.
void check_cpbuf(Engine& e) {
    std::string text = e.symbolic.cpbuf, left, right;
    int op = 0;
    if (dlrslvd(e, text, left, right, op) < 0) {
        box(e, "不正な式です", "式コピー");
        e.symbolic.cpbuf_state = 1;
    } else {
        e.symbolic.cpbuf_state = 2;
    }
}

// A sum or difference must keep its brackets after a minus: c-x with a+b is
// c-(a+b), not c-a+b.
bool has_additive(const std::string& s) {
    int depth = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
        if (i > 0 && depth == 0 && seqtext::is_sign(c) && !seqtext::is_exponent_sign(s, i)) {
            return true;
        }
    }
    return false;
}

}  // namespace

int sq_copy(Engine& e) {
    try {
        std::string sel = e.host.selected_text();
        e.symbolic.cpbuf.clear();
        e.symbolic.cpbuf_state = 1;
        delsp_f(sel);
        const size_t semi = sel.find(';');
        if (semi != std::string::npos) sel.resize(semi);
        drop_line_ends(sel);
        e.symbolic.cpbuf = std::move(sel);
        check_cpbuf(e);
        return e.symbolic.cpbuf_state == 2 ? 0 : -1;
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "sq_copy");
    }
}

std::string cpbuf_dialog_text(const Engine& e) {
    return e.symbolic.cpbuf_state == 2 ? e.symbolic.cpbuf : std::string();
}

void cpbuf_dialog_ok(Engine& e, const std::string& text) {
    e.symbolic.cpbuf = text;
    check_cpbuf(e);
}

int subst(Engine& e, VariableDialog& dialog) {
    if (e.host.selected_text().empty() || e.symbolic.cpbuf_state != 2) return 0;
    vinp_list(e, dialog);
    if (e.symbolic.sel_state != 1) return 0;
    try {
        const std::string& cp = e.symbolic.cpbuf;
        const bool sum = has_additive(cp);
        size_t w = (cp.size() + 1) * static_cast<size_t>(std::max(e.symbolic.cand_count, 0)) + 3;
        while (true) {
            std::string text = e.host.selected_text();
            delsp_f(text);
            drop_line_ends(text);
            if (text.empty() || text.back() != ';') {
                box(e, "式が終了していません", "式代入");
                return -1;
            }
            text.pop_back();

            bool found = false;
            bool over = false;
            for (const std::string& v : e.symbolic.sel_names) {
                if (v.empty()) continue;
                std::string out;
                size_t from = 0;
                for (size_t p = text.find(v); p != std::string::npos && !over;
                     p = text.find(v, from)) {
                    out.append(text, from, p - from);
                    const size_t end = p + v.size();
                    const char before = p > 0 ? text[p - 1] : '\0';
                    const char after = end < text.size() ? text[end] : '\0';
                    const bool bracket = seqtext::one_of(before, "*/") ||
                                         seqtext::one_of(after, "*/") || (before == '-' && sum);
                    if (bracket) {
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
                box(e, "代入する変数がありません", "式代入");
                return -1;
            }
            e.host.append_expression_line(text);
            return 0;
        }
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "subst");
    }
}

}  // namespace qv
