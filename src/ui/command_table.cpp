// SPDX-License-Identifier: GPL-3.0-or-later
// Builds a window's menus, toolbar and popup items from its command table.
#include "ui/command_table.h"

#include <algorithm>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "ui/labels.h"
#include "ui/tool_icon.h"

namespace qv {

namespace {

// The rows that have a place, in slot order, with a separator wherever the
// slot's tens change.
template <class Slot, class Add>
void lay_out(std::vector<const CommandSet::Row*> rows, Slot slot, Add add,
             const std::function<void()>& separator) {
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const auto* a, const auto* b) { return slot(*a) < slot(*b); });
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && slot(*rows[i]) / 10 != slot(*rows[i - 1]) / 10) separator();
        add(*rows[i]);
    }
}

QAction* make_action(const char* name, const char* text, QObject* parent) {
    auto* a = new QAction(u8(text), parent);
    a->setObjectName(QString::fromLatin1(name));
    a->setEnabled(false);
    return a;
}

}  // namespace

CommandSet::CommandSet(QWidget* window, QMenuBar* bar, std::span<const MenuDef> menus,
                       QToolBar* tools, std::vector<QMenu*> popups, std::vector<Row> rows)
    : rows_(std::move(rows)), controls_(rows_.size()) {
    auto in_menu = [&](int menu) {
        std::vector<const Row*> r;
        for (const Row& row : rows_)
            if (row.item.name && row.item.menu == menu) r.push_back(&row);
        return r;
    };
    auto make_item = [&](const Row& row, QObject* parent) {
        QAction* a = make_action(row.item.name, row.item.text, parent);
        if (row.item.key) a->setShortcut(QKeySequence(QString::fromLatin1(row.item.key)));
        controls_.at(static_cast<size_t>(row.id)).item = a;
        return a;
    };

    // The menu bar: its menus and the commands that sit on it, in table order.
    for (size_t m = 0; m < menus.size(); ++m) {
        const int index = static_cast<int>(m);
        if (menus[m].name) {
            QMenu* menu = bar->addMenu(u8(menus[m].text));
            menu->setObjectName(QString::fromLatin1(menus[m].name));
            menus_.push_back(menu);
            lay_out(
                in_menu(index), [](const Row& r) { return r.item.slot; },
                [&](const Row& r) { menu->addAction(make_item(r, menu)); },
                [menu] { menu->addSeparator(); });
        } else {
            menus_.push_back(nullptr);
            lay_out(
                in_menu(index), [](const Row& r) { return r.item.slot; },
                [&](const Row& r) { bar->addAction(make_item(r, bar)); }, [] {});
        }
        menu_lock_.push_back(menus[m].run_lock);
    }

    std::vector<const Row*> buttons;
    for (const Row& row : rows_)
        if (row.button.name) buttons.push_back(&row);
    lay_out(
        buttons, [](const Row& r) { return r.button.slot; },
        [&](const Row& r) {
            auto* b = new QToolButton(tools);
            b->setObjectName(QString::fromLatin1(r.button.name));
            b->setIcon(tool_icon(QString::fromLatin1(r.button.icon)));
            b->setToolTip(u8(r.button.hint));
            b->setAutoRaise(true);
            // 22 x 22 as on the classic toolbar: all buttons fit a 707-pixel window.
            b->setFixedSize(22, 22);
            b->setFocusPolicy(Qt::NoFocus);  // the edit control keeps the focus
            b->setEnabled(false);
            tools->addWidget(b);
            controls_.at(static_cast<size_t>(r.id)).button = b;
        },
        [tools] { tools->addSeparator(); });

    for (size_t p = 0; p < popups.size(); ++p) {
        QMenu* popup = popups[p];
        std::vector<const Row*> in_popup;
        for (const Row& row : rows_)
            if (row.popup.popups & (1u << p)) in_popup.push_back(&row);
        lay_out(
            in_popup, [](const Row& r) { return r.popup.slot; },
            [&](const Row& r) {
                Controls& c = controls_.at(static_cast<size_t>(r.id));
                if (!c.popup) {
                    c.popup =
                        r.popup.name ? make_action(r.popup.name, r.popup.text, window) : c.item;
                }
                popup->addAction(c.popup);
            },
            [popup] { popup->addSeparator(); });
    }

    for (const Row& row : rows_) {
        Controls& c = controls_.at(static_cast<size_t>(row.id));
        auto run = [this, id = row.id] {
            const Row& r = rows_.at(static_cast<size_t>(id));
            if (r.handler) r.handler();
        };
        if (c.item) QObject::connect(c.item, &QAction::triggered, window, run);
        if (c.button) QObject::connect(c.button, &QToolButton::clicked, window, run);
        if (c.popup && c.popup != c.item)
            QObject::connect(c.popup, &QAction::triggered, window, run);
        update(row.id);
    }
}

bool CommandSet::available(int id) const {
    return static_cast<bool>(rows_.at(static_cast<size_t>(id)).handler);
}

void CommandSet::connect(int id, std::function<void()> handler) {
    rows_.at(static_cast<size_t>(id)).handler = std::move(handler);
    update(id);
}

void CommandSet::update(int id) {
    const Row& r = rows_.at(static_cast<size_t>(id));
    const Controls& c = controls_.at(static_cast<size_t>(id));
    const bool on = available(id);
    if (c.item) c.item->setEnabled(on && !(running_ && (r.lock & lock_item)));
    if (c.button) c.button->setEnabled(on && !(running_ && (r.lock & lock_button)));
    if (c.popup && c.popup != c.item)
        c.popup->setEnabled(on && !(running_ && (r.lock & lock_popup)));
}

void CommandSet::set_running(bool running) {
    running_ = running;
    for (size_t m = 0; m < menus_.size(); ++m)
        if (menus_[m] && menu_lock_[m]) menus_[m]->menuAction()->setEnabled(!running);
    for (const Row& r : rows_)
        update(r.id);
}

}  // namespace qv
