// SPDX-License-Identifier: GPL-3.0-or-later
// The expression box's history and the keys that move between the edit areas.
#include <array>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/calc_history.h"
#include "ui/form_main.h"
#include "ui/history_window.h"

namespace qv {

void TForm_Main::add_to_history(const QString& expr, const QString& result) {
    history_->add(expr, result);
}

// Up and Down recall earlier expressions, as in a shell; the text being typed
// comes back after the newest.
bool TForm_Main::history_key(QKeyEvent* key) {
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    std::optional<QString> text;
    if (key->key() == Qt::Key_Up) {
        text = history_->older(Edit_Seq->text());
    } else if (key->key() == Qt::Key_Down) {
        text = history_->newer();
    } else {
        return false;
    }
    if (text) Edit_Seq->setText(*text);
    return true;
}

void TForm_Main::History1Click() {
    THistory_Window list(
        *history_,
        [this](const QString& text) {
            history_->end_recall();
            Edit_Seq->setText(text);
            Edit_Seq->setFocus();
        },
        this);
    dialogs_.exec(list);
}

void TForm_Main::Hist_ClrClick() {
    if (host_->message_box("計算履歴を消去しますか？", "計算履歴", Buttons::OkCancel,
                           Icon::Exclamation, Answer::Ok) != Answer::Ok) {
        return;
    }
    history_->clear();
}

void TForm_Main::Focus_SeqClick() {
    Edit_Seq->setFocus(Qt::ShortcutFocusReason);
}

void TForm_Main::Focus_DataClick() {
    RichEdit_seq->setFocus(Qt::ShortcutFocusReason);
}

void TForm_Main::Focus_ParaClick() {
    Memo_para->setFocus(Qt::ShortcutFocusReason);
}

// Tab types a tab in the text areas, so Ctrl+Tab and Ctrl+Shift+Tab move
// between 式, 式データ and パラメータ, round and round.
bool TForm_Main::focus_key(QObject* watched, QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool next = key->key() == Qt::Key_Tab && mods == Qt::ControlModifier;
    const bool back = (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab) &&
                      mods == (Qt::ControlModifier | Qt::ShiftModifier);
    if (!next && !back) return false;
    const std::array<QWidget*, 3> order{Edit_Seq, RichEdit_seq, Memo_para};
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] != watched) continue;
        const size_t to = (i + (back ? order.size() - 1 : 1)) % order.size();
        order[to]->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    return false;
}

}  // namespace qv
