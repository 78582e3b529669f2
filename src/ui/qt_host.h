// SPDX-License-Identifier: GPL-3.0-or-later
// QtHost, the host layer over Qt, with its injectable box presenter.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <QElapsedTimer>
#include <QObject>
#include <QString>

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
    // The window the box belongs to: the dialog open at the time, else the
    // main window.
    QWidget* owner = nullptr;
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

// The host layer over Qt widgets, callable from the GUI thread and from a
// run's worker.
//
// From the worker, the display-only calls (status texts, Edit_Seq, Edit_Val)
// keep the latest text and post one refresh, shown at most once per frame:
// a loop of a million statements must not post a million events. The calls
// that answer or must keep their order with a box (message_box, expr_box, the
// expression-data calls) wait for the GUI thread, which first shows the
// pending texts, so the status bar and the status label are on screen before
// the box appears. On the GUI thread every call takes effect at once.
class QtHost : public Host {
  public:
    explicit QtHost(HostWidgets widgets);

    // An empty presenter restores the QMessageBox one.
    void set_box_presenter(BoxPresenter presenter);

    // Called before each box, so that what the engine wrote before it (the
    // parameter area) is on screen when the box appears.
    void set_before_box(std::function<void()> flush) { before_box_ = std::move(flush); }

    // While the window closes, a worker's boxes get their escape answer (OK,
    // Cancel or No) without being shown.
    void set_closing(bool closing) { closing_ = closing; }

    // Shows the texts a worker has written and that are not on screen yet
    // (GUI thread).
    void flush();

    void set_status_text(const std::string& text) override;
    void set_status_label(const std::string& text) override;
    Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon, Answer default_answer) override;
    void set_expr_box(const std::string& text) override;
    std::string expr_box() override;
    void set_result_box(const std::string& text) override;
    // The worker's texts are shown once per frame, the last of each box.
    bool shows_last_texts() const override { return true; }
    std::string expression_text() override;
    void append_expression_line(const std::string& line) override;
    std::string selected_text() override;
    bool expression_modified() override;
    void set_expression_modified(bool modified) override;

  private:
    enum Display { StatusText, StatusLabel, ExprBox, ResultBox, display_count };

    bool on_gui_thread() const;
    // Runs f on the GUI thread, after the pending texts, and returns its result.
    template <class F>
    auto on_gui(F f) -> decltype(f());
    // A display-only text: at once on the GUI thread, coalesced from a worker.
    void display(Display d, const std::string& text);
    void show(Display d, const QString& text);
    void frame();

    HostWidgets w_;
    BoxPresenter presenter_;
    std::function<void()> before_box_;
    bool closing_ = false;  // GUI thread only

    // Receiver of the calls posted by a worker; it lives on the GUI thread,
    // and calls still queued when it goes are dropped with it.
    QObject gui_;
    QElapsedTimer since_flush_;

    std::mutex m_;  // guards the two below
    std::array<std::optional<std::string>, display_count> pending_;
    bool posted_ = false;  // a refresh is on its way
};

}  // namespace qv
