// SPDX-License-Identifier: GPL-3.0-or-later
// Host: what the engine asks of the window layer (status texts, boxes, the edit areas).
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace qv {

enum class Buttons { Ok, OkCancel, YesNo };
enum class Answer { Ok, Cancel, Yes, No };
enum class Icon { None, Information, Exclamation, Error, Question };

const char* buttons_name(Buttons b);  // "ok", "okcancel", "yesno"
const char* answer_name(Answer a);    // "ok", "cancel", "yes", "no"

// The answer a scripted host gives a box: OK for a one-button box, else the
// next scripted answer, or Cancel / No when none is left.
Answer next_answer(std::deque<Answer>& answers, Buttons buttons);

// Lines joined with '\n', as an edit control gives its whole text.
std::string join_lines(const std::vector<std::string>& lines);

// What the engine asks of the windowing layer: the status texts, message boxes,
// the expression and result boxes and the expression data. The GUI, the
// command line and the tests each provide one.
class Host {
  public:
    virtual ~Host() = default;

    virtual void set_status_text(const std::string& text) = 0;   // StatusBar1
    virtual void set_status_label(const std::string& text) = 0;  // Label_sts

    // Shows a modal box and waits for the answer.
    virtual Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                               Icon icon, Answer default_answer) = 0;

    virtual void set_expr_box(const std::string& text) = 0;  // Edit_Seq
    virtual std::string expr_box() = 0;
    virtual void set_result_box(const std::string& text) = 0;  // Edit_Val
    // Whether the two boxes are seen only with the last text given them by
    // the time anyone looks (a window painting per frame, a report at the
    // end): a compiled loop then gives them its last texts when it writes its
    // values, instead of the texts of every statement.
    virtual bool shows_last_texts() const { return false; }

    virtual std::string expression_text() = 0;  // RichEdit_seq, whole text
    virtual void append_expression_line(const std::string& line) = 0;
    virtual std::string selected_text() = 0;
    virtual bool expression_modified() = 0;
    virtual void set_expression_modified(bool modified) = 0;
};

// A box with the exclamation icon and OK as its default answer, as the
// symbolic commands warn.
Answer warning_box(Host& host, const std::string& text, const std::string& caption,
                   Buttons buttons = Buttons::Ok);

}  // namespace qv
