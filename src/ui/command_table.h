// SPDX-License-Identifier: GPL-3.0-or-later
// A window's commands declared once: menu item, toolbar button, popup item,
// key, hint, handler and run lock in one row, built into the widgets here.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class QWidget;

namespace qv {

inline constexpr int no_place = -1;

// Places are ordered by slot; a change of the slot's tens puts a separator
// between two neighbours.
struct MenuPlace {
    const char* name = nullptr;  // object name of the menu item; none: not in a menu
    const char* text = nullptr;
    int menu = no_place;  // index into the window's menu table
    int slot = 0;
    const char* key = nullptr;  // portable key text ("F1", "Ctrl+X", "Ins")
};

struct ToolPlace {
    const char* name = nullptr;  // object name of the button; none: no button
    const char* icon = nullptr;  // :/icons/<icon>.svg
    const char* hint = nullptr;
    int slot = 0;
};

struct PopupPlace {
    // Object name of the popup's own item; none: the popups show the menu item.
    const char* name = nullptr;
    const char* text = nullptr;
    unsigned popups = 0;  // bit i: the window's popup menu i
    int slot = 0;
};

// Which of a command's controls a run disables.
enum RunLock : unsigned {
    lock_none = 0,
    lock_item = 1,
    lock_button = 2,
    lock_popup = 4,
    lock_all = lock_item | lock_button | lock_popup,
};

// One entry of the menu bar. An entry without a name is a place on the bar
// itself, for the commands that sit directly on it.
struct MenuDef {
    const char* name = nullptr;
    const char* text = nullptr;
    bool run_lock = false;  // a run disables the whole menu
};

// A command as a window declares it; W is the window class.
template <class W>
struct CommandDef {
    int id = 0;  // the window's command number, 0 .. count-1, in table order
    MenuPlace item;
    ToolPlace button;
    PopupPlace popup;
    void (W::*handler)() = nullptr;  // none: not available yet, shown disabled
    unsigned lock = lock_none;
};

// The built controls of a window's commands. A command is available once it
// has a handler; the others stay disabled. A run disables the locked controls
// of the available commands and the locked menus, and enables them again.
class CommandSet {
  public:
    struct Controls {
        QAction* item = nullptr;
        QToolButton* button = nullptr;
        QAction* popup = nullptr;  // the popups' item (the menu item when shared)
    };
    struct Row {
        int id = 0;
        MenuPlace item;
        ToolPlace button;
        PopupPlace popup;
        std::function<void()> handler;
        unsigned lock = lock_none;
    };

    CommandSet(QWidget* window, QMenuBar* bar, std::span<const MenuDef> menus, QToolBar* tools,
               std::vector<QMenu*> popups, std::vector<Row> rows);

    const Controls& operator[](int id) const { return controls_.at(static_cast<size_t>(id)); }
    QMenu* menu(int index) const { return menus_.at(static_cast<size_t>(index)); }
    bool available(int id) const;

    // Connects a command whose handler comes later (a window built after the
    // table): the one place to make it available.
    void connect(int id, std::function<void()> handler);

    // A run starts (true) or has ended (false).
    void set_running(bool running);
    bool running() const { return running_; }

  private:
    void update(int id);

    std::vector<QMenu*> menus_;  // null for the places on the bar
    std::vector<bool> menu_lock_;
    std::vector<Row> rows_;
    std::vector<Controls> controls_;
    bool running_ = false;
};

// The rows of a window's table with its handlers bound to the window.
template <class W>
std::vector<CommandSet::Row> bind_commands(W* window, std::span<const CommandDef<W>> defs) {
    std::vector<CommandSet::Row> rows;
    rows.reserve(defs.size());
    for (const CommandDef<W>& d : defs) {
        CommandSet::Row r{d.id, d.item, d.button, d.popup, {}, d.lock};
        if (d.handler) r.handler = [window, h = d.handler] { (window->*h)(); };
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace qv
