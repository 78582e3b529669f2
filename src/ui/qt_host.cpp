// SPDX-License-Identifier: GPL-3.0-or-later
// QtHost: the host calls over the widgets, marshalled from the worker to the GUI thread.
#include "ui/qt_host.h"

#include <chrono>
#include <type_traits>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

#include "ui/fit_caption.h"
#include "ui/labels.h"

namespace qv {

namespace {

std::string s(const QString& t) {
    return t.toStdString();
}

QMessageBox::StandardButton standard_button(Answer a) {
    switch (a) {
        case Answer::Ok:
            return QMessageBox::Ok;
        case Answer::Cancel:
            return QMessageBox::Cancel;
        case Answer::Yes:
            return QMessageBox::Yes;
        case Answer::No:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

Answer answer_of(int button, Buttons buttons) {
    switch (button) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            break;
    }
    if (buttons == Buttons::OkCancel) return Answer::Cancel;
    if (buttons == Buttons::YesNo) return Answer::No;
    return Answer::Ok;
}

QMessageBox::Icon message_icon(Icon i) {
    switch (i) {
        case Icon::None:
            return QMessageBox::NoIcon;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Error:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

std::unique_ptr<QMessageBox> make_message_box(const BoxRequest& r, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(u8(r.caption));
    box->setText(u8(r.text));
    box->setTextFormat(Qt::PlainText);
    box->setIcon(message_icon(r.icon));

    // The button labels of a Japanese desktop, whatever Qt translations exist.
    struct Label {
        QMessageBox::StandardButton button;
        const char* text;
    };
    static const Label ok_cancel[] = {{QMessageBox::Ok, "OK"}, {QMessageBox::Cancel, "キャンセル"}};
    static const Label yes_no[] = {{QMessageBox::Yes, "はい(&Y)"}, {QMessageBox::No, "いいえ(&N)"}};
    const Label* labels = r.buttons == Buttons::YesNo ? yes_no : ok_cancel;
    const int count = r.buttons == Buttons::Ok ? 1 : 2;
    for (int i = 0; i < count; ++i) {
        box->addButton(labels[i].button);
        box->button(labels[i].button)->setText(QString::fromUtf8(labels[i].text));
    }
    if (r.buttons == Buttons::OkCancel) box->setEscapeButton(QMessageBox::Cancel);
    if (r.buttons == Buttons::YesNo) box->setEscapeButton(QMessageBox::No);

    const QMessageBox::StandardButton def = standard_button(r.default_answer);
    box->setDefaultButton(box->button(def) ? def : labels[0].button);
    fit_caption(box.get());
    return box;
}

Answer exec_message_box(const BoxRequest& r, QWidget* parent) {
    auto box = make_message_box(r, parent);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    const int button = clicked ? box->standardButton(clicked) : QMessageBox::NoButton;
    return answer_of(button, r.buttons);
}

QtHost::QtHost(HostWidgets widgets) : w_(widgets) {
    set_box_presenter({});
}

void QtHost::set_box_presenter(BoxPresenter presenter) {
    if (presenter) {
        presenter_ = std::move(presenter);
    } else {
        QWidget* parent = w_.window;
        presenter_ = [parent](const BoxRequest& r) {
            return exec_message_box(r, r.owner ? r.owner : parent);
        };
    }
}

bool QtHost::on_gui_thread() const {
    return QThread::currentThread() == gui_.thread();
}

template <class F>
auto QtHost::on_gui(F f) -> decltype(f()) {
    using R = decltype(f());
    if (on_gui_thread()) {
        flush();
        return f();
    }
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(
            &gui_,
            [&] {
                flush();
                f();
            },
            Qt::BlockingQueuedConnection);
    } else {
        R result{};
        QMetaObject::invokeMethod(
            &gui_,
            [&] {
                flush();
                result = f();
            },
            Qt::BlockingQueuedConnection);
        return result;
    }
}

void QtHost::display(Display d, const std::string& text) {
    if (on_gui_thread()) {
        flush();  // an older text of the worker must not come after this one
        show(d, u8(text));
        // The detail of an error must be readable while its box is up.
        if (d == StatusText) w_.status_text->repaint();
        if (d == StatusLabel) w_.status_label->repaint();
        return;
    }
    bool post = false;
    {
        std::lock_guard lock(m_);
        pending_[d] = text;
        post = !std::exchange(posted_, true);
    }
    if (post)
        QMetaObject::invokeMethod(
            &gui_, [this] { frame(); }, Qt::QueuedConnection);
}

// A worker's refresh: at most one per frame, the rest waits for the next.
void QtHost::frame() {
    constexpr qint64 frame_ms = 16;
    if (since_flush_.isValid()) {
        const qint64 left = frame_ms - since_flush_.elapsed();
        if (left > 0) {
            QTimer::singleShot(std::chrono::milliseconds(left), &gui_, [this] { frame(); });
            return;
        }
    }
    flush();
}

void QtHost::flush() {
    std::array<std::optional<std::string>, display_count> texts;
    {
        std::lock_guard lock(m_);
        texts.swap(pending_);
        posted_ = false;
    }
    since_flush_.start();
    // Status bar, then status label: the order an error report shows them in.
    for (int d = 0; d < display_count; ++d)
        if (texts[d]) show(static_cast<Display>(d), u8(*texts[d]));
}

void QtHost::show(Display d, const QString& text) {
    switch (d) {
        case StatusText:
            w_.status_text->setText(text);
            break;
        case StatusLabel:
            w_.status_label->setText(text);
            break;
        case ExprBox:
            w_.expr_box->setText(text);
            break;
        case ResultBox:
            w_.result_box->setText(text);
            w_.result_box->setCursorPosition(0);
            break;
        case display_count:
            break;
    }
}

void QtHost::set_status_text(const std::string& text) {
    display(StatusText, text);
}

void QtHost::set_status_label(const std::string& text) {
    display(StatusLabel, text);
}

Answer QtHost::message_box(const std::string& text, const std::string& caption, Buttons buttons,
                           Icon icon, Answer default_answer) {
    return on_gui([&] {
        if (closing_) return answer_of(QMessageBox::NoButton, buttons);
        if (before_box_) before_box_();
        // A box raised by a dialog stays over that dialog: with the main
        // window as its parent it would bring the main window forward.
        QWidget* owner = QApplication::activeModalWidget();
        return presenter_(
            BoxRequest{text, caption, buttons, icon, default_answer, owner ? owner : w_.window});
    });
}

void QtHost::set_expr_box(const std::string& text) {
    display(ExprBox, text);
}

std::string QtHost::expr_box() {
    return on_gui([&] { return s(w_.expr_box->text()); });
}

void QtHost::set_result_box(const std::string& text) {
    display(ResultBox, text);
}

std::string QtHost::expression_text() {
    return on_gui([&] { return s(w_.expression->toPlainText()); });
}

void QtHost::append_expression_line(const std::string& line) {
    on_gui([&] {
        QTextDocument* doc = w_.expression->document();
        // The user's selection stays as it was, also when it ends at the end
        // of the text, where the insertion would otherwise extend it.
        const QTextCursor user = w_.expression->textCursor();
        const int anchor = user.anchor(), position = user.position();
        QTextCursor c(doc);
        c.movePosition(QTextCursor::End);
        // An empty document holds one empty block: the first line goes into it.
        if (!doc->isEmpty()) c.insertBlock();
        c.insertText(u8(line));
        if (user.anchor() != anchor || user.position() != position) {
            QTextCursor keep(doc);
            keep.setPosition(anchor);
            keep.setPosition(position, QTextCursor::KeepAnchor);
            w_.expression->setTextCursor(keep);
        }
    });
}

std::string QtHost::selected_text() {
    return on_gui([&] {
        QString t = w_.expression->textCursor().selectedText();
        t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        t.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return s(t);
    });
}

bool QtHost::expression_modified() {
    return on_gui([&] { return w_.expression->document()->isModified(); });
}

void QtHost::set_expression_modified(bool modified) {
    on_gui([&] { w_.expression->document()->setModified(modified); });
}

}  // namespace qv
