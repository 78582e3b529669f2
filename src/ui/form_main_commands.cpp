// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the main window and its keys.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>

#include "core/solv_calc.h"
#include "ui/draw_graph.h"
#include "ui/form_main.h"
#include "ui/help_window.h"
#include "ui/own_window.h"
#include "ui/para_sort.h"
#include "ui/qv_setting.h"

namespace qv {

namespace {

enum class EnterKey { None, Plain, Shift };

EnterKey enter_key(const QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return EnterKey::None;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) return EnterKey::Plain;
    if (mods == Qt::ShiftModifier) return EnterKey::Shift;
    return EnterKey::None;
}

// The standard edit actions work on whichever edit control has the focus.
template <class LineOp, class TextOp>
void on_focused_edit(LineOp line_op, TextOp text_op) {
    QWidget* w = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        (line->*line_op)();
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        (text->*text_op)();
    }
}

}  // namespace

void TForm_Main::show_results() {
    param_view_->refresh();
}

void TForm_Main::CalcClick() {
    compute_expression();
}

// The calculation command; a result goes into the history with its expression.
void TForm_Main::compute_expression() {
    const QString expr = Edit_Seq->text();
    const CalcCode r = calc_cmd(*engine_, calc_show);
    show_results();
    if (ok(r)) add_to_history(expr, Edit_Val->text());
}

void TForm_Main::TB_calcClick() {
    CalcClick();
}

bool TForm_Main::eventFilter(QObject* watched, QEvent* event) {
    // A file dropped on either text area is read, not pasted as its name.
    if (watched == RichEdit_seq->viewport() || watched == Memo_para->viewport()) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDragMoveEvent*>(event);
                QDragEnterEvent enter(drag->position().toPoint(), drag->possibleActions(),
                                      drag->mimeData(), drag->buttons(), drag->modifiers());
                dragEnterEvent(&enter);
                if (!enter.isAccepted()) break;
                drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                dropEvent(drop);
                if (drop->isAccepted()) return true;
                break;
            }
            default:
                break;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (focus_key(watched, key)) return true;
        if (watched == Edit_Seq) return Edit_SeqKeyPress(key);
        if (watched == Memo_para) return Memo_paraKeyPress(key);
    }
    return QMainWindow::eventFilter(watched, event);
}

// Enter in the expression box: an expression whose parameters all have values
// is computed at once; otherwise its names are registered and the user goes on
// in the parameter area, behind "= " of the first name still without a value.
bool TForm_Main::Edit_SeqKeyPress(QKeyEvent* key) {
    if (history_key(key)) return true;
    if (enter_key(key) != EnterKey::Plain) return false;
    if (run_->busy()) return true;  // the engine is the run's until it ends
    std::vector<std::string> open;
    const bool built = expr_box_open_names(*engine_, open);
    show_results();
    if (!built) return true;  // reported; the expression is to be mended
    if (open.empty()) {
        compute_expression();
        return true;
    }
    Memo_para->setFocus();
    param_view_->cursor_to_open_value(open);
    return true;
}

// Enter on a value line goes on to the next name of the expression still
// without a value, and computes the expression box when none is left;
// Shift+Enter opens a new line.
bool TForm_Main::Memo_paraKeyPress(QKeyEvent* key) {
    switch (enter_key(key)) {
        case EnterKey::None:
            return false;
        case EnterKey::Shift: {
            QTextCursor c = Memo_para->textCursor();
            c.insertBlock();
            Memo_para->setTextCursor(c);
            return true;
        }
        case EnterKey::Plain: {
            // Without an expression to compute, Enter is a line break: values
            // are being typed.
            if (Edit_Seq->text().trimmed().isEmpty()) {
                QTextCursor c = Memo_para->textCursor();
                c.insertBlock();
                Memo_para->setTextCursor(c);
                return true;
            }
            if (run_->busy()) return true;
            std::vector<std::string> open;
            const int here = Memo_para->textCursor().blockNumber();
            if (!expr_box_open_names(*engine_, open)) {
                show_results();
                return true;
            }
            show_results();
            if (!open.empty()) {
                param_view_->cursor_to_open_value(open, here);
                return true;
            }
            compute_expression();
            return true;
        }
    }
    return false;
}

void TForm_Main::EditCut1Execute() {
    on_focused_edit(&QLineEdit::cut, &QPlainTextEdit::cut);
}

void TForm_Main::EditCopy1Execute() {
    on_focused_edit(&QLineEdit::copy, &QPlainTextEdit::copy);
}

void TForm_Main::EditPaste1Execute() {
    on_focused_edit(&QLineEdit::paste, &QPlainTextEdit::paste);
}

// The graph commands; GraphWindows owns the graph window and the axis settings.
void TForm_Main::DrawClick() {
    graphs_->Draw();
}

void TForm_Main::DGSetClick() {
    graphs_->DGSet();
}

void TForm_Main::plt_dat_clrClick() {
    graphs_->plt_dat_clr();
}

void TForm_Main::Pop2_psortClick() {
    show_results();
    TPara_sort dialog(*engine_, this);
    dialog.exec();
    show_results();
}

void TForm_Main::settings_closed() {
    // Nothing computed yet: nothing to show again.
    if (engine_->calc.last_result.empty()) return;
    reformat_last_result(*engine_);
}

bool TForm_Main::confirm_exit() {
    return confirm_discard(Areas::SeqAndParams, "終了しますか？");
}

// The whole text goes as one edit, so the user can take it back (Ctrl+Z).
void TForm_Main::Seq_ClrClick() {
    if (seq_modified() &&
        host_->message_box("消去しますか？", "式がセーブされていません", Buttons::OkCancel,
                           Icon::Exclamation, Answer::Ok) != Answer::Ok) {
        return;
    }
    QTextCursor c(RichEdit_seq->document());
    c.select(QTextCursor::Document);
    c.removeSelectedText();
}

void TForm_Main::Seq_InsClick() {
    host_->append_expression_line(Edit_Seq->text().toStdString() + ";");
}

void TForm_Main::Para_ClrClick() {
    if (para_modified() &&
        host_->message_box("ゼロクリアしますか？", "パラメータがセーブされていません",
                           Buttons::OkCancel, Icon::Exclamation, Answer::Ok) != Answer::Ok) {
        return;
    }
    param_view_->refresh();
    engine_->params.write([](ParamTable& t) {
        std::vector<std::string> lines = t.lines();
        for (std::string& l : lines) {
            const size_t eq = l.find('=');
            if (eq != std::string::npos) l.resize(eq + 1);
        }
        t.set_lines(std::move(lines));
    });
    show_results();
}

void TForm_Main::Para_DelClick() {
    if (para_modified() &&
        host_->message_box("消去しますか？", "パラメータがセーブされていません", Buttons::OkCancel,
                           Icon::Exclamation, Answer::Ok) != Answer::Ok) {
        return;
    }
    engine_->params.clear();
    engine_->batch.reset();
    show_results();
}

bool TForm_Main::show_help(const QString& page) {
    if (!help_window_) {
        const QString dir = help_dir();
        if (dir.isEmpty()) {
            host_->message_box("ヘルプファイルが見つかりません", "ヘルプ", Buttons::Ok,
                               Icon::Exclamation, Answer::Ok);
            return false;
        }
        help_window_ = std::make_unique<THelp_Window>(dir);
    }
    help_window_->show_page(page);
    bring_to_front(help_window_.get());
    return true;
}

void TForm_Main::Help1Click() {
    show_help(QStringLiteral("index.html"));
}

void TForm_Main::SettingClick() {
    {
        TQV_Set dialog(*engine_, dialogs_, this);
        dialogs_.exec(dialog);
    }
    settings_closed();
}

void TForm_Main::Exit1Click() {
    if (!confirm_exit()) return;
    close_allowed_ = true;
    close();
}

// Closing the window any other way asks the same question as Exit. A run
// still going is cancelled first, and the manual's window goes too.
void TForm_Main::closeEvent(QCloseEvent* event) {
    if (!close_allowed_ && !confirm_exit()) {
        event->ignore();
        return;
    }
    close_allowed_ = true;
    stop_run();
    // The manual has no parent window: left open, it would keep the program
    // running without its main window.
    if (help_window_) help_window_->close();
    event->accept();
}

}  // namespace qv
