// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation history as a list: a result copied or put into the
// expression box, an expression put back, the history emptied.
#pragma once

#include <functional>

#include <QDialog>

class QListWidget;
class QPushButton;

namespace qv {

class CalcHistory;

class THistory_Window : public QDialog {
    Q_OBJECT
  public:
    // to_expr puts a text into the expression box (and closes the list).
    THistory_Window(CalcHistory& history, std::function<void(const QString&)> to_expr,
                    QWidget* parent = nullptr);

    QListWidget* List_hist = nullptr;      // newest first
    QPushButton* Button_copy = nullptr;    // the result to the clipboard
    QPushButton* Button_result = nullptr;  // the result into 式
    QPushButton* Button_expr = nullptr;    // the expression into 式
    QPushButton* Button_clear = nullptr;
    QPushButton* Button_close = nullptr;

  private:
    void fill();
    void update_buttons();
    // The entry of the selected row; null without one.
    const struct HistoryEntry* selected() const;

    CalcHistory& history_;
    std::function<void(const QString&)> to_expr_;
};

}  // namespace qv
