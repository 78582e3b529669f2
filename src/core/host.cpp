// SPDX-License-Identifier: GPL-3.0-or-later
// Box buttons and answers by name, scripted answers, warning boxes, and lines
// joined into one text.
#include "core/host.h"

namespace qv {

const char* buttons_name(Buttons b) {
    switch (b) {
        case Buttons::Ok:
            return "ok";
        case Buttons::OkCancel:
            return "okcancel";
        case Buttons::YesNo:
            return "yesno";
    }
    return "ok";
}

const char* answer_name(Answer a) {
    switch (a) {
        case Answer::Ok:
            return "ok";
        case Answer::Cancel:
            return "cancel";
        case Answer::Yes:
            return "yes";
        case Answer::No:
            return "no";
    }
    return "ok";
}

Answer next_answer(std::deque<Answer>& answers, Buttons buttons) {
    if (buttons == Buttons::Ok) return Answer::Ok;
    if (answers.empty()) return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string all;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) all += '\n';
        all += lines[i];
    }
    return all;
}

Answer warning_box(Host& host, const std::string& text, const std::string& caption,
                   Buttons buttons) {
    return host.message_box(text, caption, buttons, Icon::Exclamation, Answer::Ok);
}

}  // namespace qv
