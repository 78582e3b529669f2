// SPDX-License-Identifier: GPL-3.0-or-later
// FakeHost, the host of the engine tests.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/host.h"

namespace qv::testing {

// One visible effect, in the order the engine caused it.
struct Effect {
    enum Kind { Status, Label, Box, ExprBox, ResultBox, AppendLine } kind = Status;
    std::string text;
    std::string caption;  // boxes only
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer answer = Answer::Ok;
};

// Records every effect and answers boxes from a script; a box that offers a
// choice and finds no scripted answer gets Cancel or No.
class FakeHost : public Host {
  public:
    std::vector<Effect> effects;
    std::deque<Answer> answers;
    bool keep_effects = true;  // off for long runs that need only the final state
    bool last_texts = false;   // shows_last_texts: the boxes as a window shows them
    // The next box with this text throws std::bad_alloc, as memory running
    // out while it is shown would; it is recorded first.
    std::string bad_alloc_at;

    std::string status, label, expr, result;
    std::vector<std::string> expression_lines;
    std::string selection;
    bool modified = false;

    void set_status_text(const std::string& t) override;
    void set_status_label(const std::string& t) override;
    Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon, Answer default_answer) override;
    void set_expr_box(const std::string& t) override;
    std::string expr_box() override { return expr; }
    void set_result_box(const std::string& t) override;
    bool shows_last_texts() const override { return last_texts; }
    std::string expression_text() override;
    void append_expression_line(const std::string& line) override;
    std::string selected_text() override { return selection; }
    bool expression_modified() override { return modified; }
    void set_expression_modified(bool m) override { modified = m; }

    std::vector<Effect> boxes() const;
    void clear() { effects.clear(); }

  private:
    void record(Effect e);
};

}  // namespace qv::testing
