// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/host.h"

class QLabel;
class QLineEdit;
class QMessageBox;
class QPlainTextEdit;
class QWidget;

namespace qv {

// One message box as the engine asks for it.
struct BoxRequest {
    std::string text;
    std::string caption;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer default_answer = Answer::Ok;
};

// Shows a box and returns the user's answer. The window installs one over
// QMessageBox; tests install one that records the request and answers at once,
// so no test ever waits on a modal box.
using BoxPresenter = std::function<Answer(const BoxRequest&)>;

// A QMessageBox configured for the request (texts, buttons, default, icon),
// not yet shown.
std::unique_ptr<QMessageBox> make_message_box(const BoxRequest& request, QWidget* parent);

// Shows make_message_box modally; closing the box without a button gives the
// answer of its escape button (Cancel or No).
Answer exec_message_box(const BoxRequest& request, QWidget* parent);

// The controls of the main window the host writes to and reads from.
struct HostWidgets {
    QWidget* window = nullptr;             // parent of the boxes
    QLabel* status_text = nullptr;         // the simple text of StatusBar1
    QLabel* status_label = nullptr;        // Label_sts
    QLineEdit* expr_box = nullptr;         // Edit_Seq
    QLineEdit* result_box = nullptr;       // Edit_Val
    QPlainTextEdit* expression = nullptr;  // RichEdit_seq
};

// The host layer over Qt widgets.
//
// Every call comes from the GUI thread for now. When runs move to a worker
// thread, the display-only calls (status texts, Edit_Seq, Edit_Val) keep the
// latest text and post one refresh, and the calls that answer or must keep
// their order with a box (message_box, expr_box, expression_text,
// selected_text) cross over with a blocking queued call; the places are
// marked below.
class QtHost : public Host {
  public:
    explicit QtHost(HostWidgets widgets);

    // An empty presenter restores the QMessageBox one.
    void set_box_presenter(BoxPresenter presenter);

    // Called before each box, so that what the engine wrote before it (the
    // parameter area) is on screen when the box appears.
    void set_before_box(std::function<void()> flush) { before_box_ = std::move(flush); }

    void set_status_text(const std::string& text) override;
    void set_status_label(const std::string& text) override;
    Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon, Answer default_answer) override;
    void set_expr_box(const std::string& text) override;
    std::string expr_box() override;
    void set_result_box(const std::string& text) override;
    std::string expression_text() override;
    void append_expression_line(const std::string& line) override;
    std::string selected_text() override;
    bool expression_modified() override;
    void set_expression_modified(bool modified) override;

  private:
    HostWidgets w_;
    BoxPresenter presenter_;
    std::function<void()> before_box_;
};

}  // namespace qv
