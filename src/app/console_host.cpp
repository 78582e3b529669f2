// SPDX-License-Identifier: GPL-3.0-or-later
// ConsoleHost: boxes printed and answered from --answer, texts kept for the transcript.
#include "app/console_host.h"

namespace qv {

Answer ConsoleHost::message_box(const std::string& text, const std::string& caption,
                                Buttons buttons, Icon icon, Answer) {
    const Answer a = next_answer(answers, buttons);
    if (buttons == Buttons::Ok && icon == Icon::Exclamation) ++failure_boxes;
    boxes.push_back({caption, text, buttons, a, status, label});
    if (echo_) {
        std::string line = "[" + caption + "] " + text;
        // The status bar's detail, unless it only repeats the box (正常終了).
        if (!status.empty() && status != text) line += " [" + status + "]";
        if (buttons != Buttons::Ok) line += std::string(" -> ") + answer_name(a);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), box_out);
    }
    return a;
}

std::string ConsoleHost::expression_text() {
    return join_lines(expression_lines);
}

void ConsoleHost::append_expression_line(const std::string& line) {
    expression_lines.push_back(line);
}

void ConsoleHost::print_line(const std::string& line) const {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void ConsoleHost::print_text(std::string_view text) const {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace qv
