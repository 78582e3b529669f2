// SPDX-License-Identifier: GPL-3.0-or-later
// The list of the calculation history.
#include "ui/history_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/calc_history.h"
#include "ui/labels.h"
#include "ui/ui_fonts.h"

namespace qv {

namespace {

QPushButton* button(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(u8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

THistory_Window::THistory_Window(CalcHistory& history, std::function<void(const QString&)> to_expr,
                                 QWidget* parent)
    : QDialog(parent), history_(history), to_expr_(std::move(to_expr)) {
    setObjectName(QStringLiteral("History_Window"));
    setWindowTitle(u8("計算履歴"));
    List_hist = new QListWidget(this);
    List_hist->setObjectName(QStringLiteral("List_hist"));
    List_hist->setFont(text_font(11));
    Button_copy = button("Button_copy", "結果をコピー", this);
    Button_result = button("Button_result", "結果を式へ", this);
    Button_expr = button("Button_expr", "式を戻す", this);
    Button_clear = button("Button_clear", "履歴消去", this);
    Button_close = button("Button_close", "閉じる", this);
    Button_expr->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_copy);
    buttons->addWidget(Button_result);
    buttons->addWidget(Button_expr);
    buttons->addStretch(1);
    buttons->addWidget(Button_clear);
    buttons->addWidget(Button_close);
    auto* v = new QVBoxLayout(this);
    v->addWidget(List_hist, 1);
    v->addLayout(buttons);
    resize(520, 360);

    connect(Button_copy, &QPushButton::clicked, this, [this] {
        if (const HistoryEntry* e = selected()) QGuiApplication::clipboard()->setText(e->result);
    });
    auto put = [this](bool result) {
        const HistoryEntry* e = selected();
        if (!e) return;
        to_expr_(result ? e->result : e->expr);
        accept();
    };
    connect(Button_result, &QPushButton::clicked, this, [put] { put(true); });
    connect(Button_expr, &QPushButton::clicked, this, [put] { put(false); });
    connect(List_hist, &QListWidget::itemActivated, this, [put] { put(false); });
    connect(Button_clear, &QPushButton::clicked, this, [this] {
        history_.clear();
        fill();
    });
    connect(Button_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(List_hist, &QListWidget::currentRowChanged, this, [this] { update_buttons(); });
    fill();
}

void THistory_Window::fill() {
    List_hist->clear();
    const auto& entries = history_.entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        List_hist->addItem(it->expr + QStringLiteral("  \u2192  ") + it->result);
    if (List_hist->count() > 0) List_hist->setCurrentRow(0);
    update_buttons();
}

const HistoryEntry* THistory_Window::selected() const {
    const int row = List_hist->currentRow();
    const auto& entries = history_.entries();
    if (row < 0 || row >= static_cast<int>(entries.size())) return nullptr;
    return &entries[entries.size() - 1 - static_cast<size_t>(row)];
}

void THistory_Window::update_buttons() {
    const bool any = selected() != nullptr;
    Button_copy->setEnabled(any);
    Button_result->setEnabled(any);
    Button_expr->setEnabled(any);
    Button_clear->setEnabled(!history_.entries().empty());
}

}  // namespace qv
