// SPDX-License-Identifier: GPL-3.0-or-later
// ConsoleHost, the host layer of quenvor-cli.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"

namespace qv {

// The host of the command line: boxes are answered from the --answer list and
// written to stdout as they come unless a transcript is printed at the end.
class ConsoleHost : public Host {
  public:
    struct Box {
        std::string caption, text;
        Buttons buttons;
        Answer answer;
        std::string status, label;
    };

    explicit ConsoleHost(bool echo) : echo_(echo) {}

    std::deque<Answer> answers;
    std::vector<Box> boxes;
    std::string status, label, expr, result;
    std::vector<std::string> expression_lines;
    std::string selection;
    bool modified = false;
    // Boxes that show a failure: one button and the exclamation icon, as the
    // symbolic commands and the file commands show theirs.
    int failure_boxes = 0;

    void set_status_text(const std::string& t) override { status = t; }
    void set_status_label(const std::string& t) override { label = t; }
    Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon, Answer default_answer) override;
    void set_expr_box(const std::string& t) override { expr = t; }
    std::string expr_box() override { return expr; }
    void set_result_box(const std::string& t) override { result = t; }
    bool shows_last_texts() const override { return true; }
    std::string expression_text() override;
    void append_expression_line(const std::string& line) override;
    std::string selected_text() override { return selection; }
    bool expression_modified() override { return modified; }
    void set_expression_modified(bool m) override { modified = m; }

    void print_line(const std::string& line) const;
    // Lines (each with its '\n') written at once.
    void print_text(std::string_view text) const;

    // Where boxes are printed: stdout beside the results, or stderr when the
    // results alone must fill stdout.
    std::FILE* box_out = stdout;

  private:
    bool echo_;
};

}  // namespace qv
