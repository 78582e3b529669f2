// SPDX-License-Identifier: GPL-3.0-or-later
// FakeHost: every effect recorded in order, boxes answered from a script.
#include "support/fake_host.h"

#include <new>

namespace qv::testing {

namespace {
Effect plain(Effect::Kind kind, const std::string& text) {
    Effect e;
    e.kind = kind;
    e.text = text;
    return e;
}
}  // namespace

void FakeHost::set_status_text(const std::string& t) {
    status = t;
    record(plain(Effect::Status, t));
}

void FakeHost::set_status_label(const std::string& t) {
    label = t;
    record(plain(Effect::Label, t));
}

Answer FakeHost::message_box(const std::string& text, const std::string& caption, Buttons buttons,
                             Icon icon, Answer) {
    const Answer a = next_answer(answers, buttons);
    Effect e = plain(Effect::Box, text);
    e.caption = caption;
    e.buttons = buttons;
    e.icon = icon;
    e.answer = a;
    record(e);
    if (!bad_alloc_at.empty() && text == bad_alloc_at) {
        bad_alloc_at.clear();
        throw std::bad_alloc();
    }
    return a;
}

void FakeHost::set_expr_box(const std::string& t) {
    expr = t;
    record(plain(Effect::ExprBox, t));
}

void FakeHost::set_result_box(const std::string& t) {
    result = t;
    record(plain(Effect::ResultBox, t));
}

std::string FakeHost::expression_text() {
    return join_lines(expression_lines);
}

void FakeHost::append_expression_line(const std::string& line) {
    expression_lines.push_back(line);
    record(plain(Effect::AppendLine, line));
}

void FakeHost::record(Effect e) {
    if (keep_effects) effects.push_back(std::move(e));
}

std::vector<Effect> FakeHost::boxes() const {
    std::vector<Effect> out;
    for (const auto& e : effects)
        if (e.kind == Effect::Box) out.push_back(e);
    return out;
}

}  // namespace qv::testing
