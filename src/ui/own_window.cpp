// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own windows: centred when made, brought to the front when asked for.
#include "ui/own_window.h"

#include <QScreen>
#include <QWidget>

namespace qv {

void center_on_screen(QWidget* window) {
    if (QScreen* screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void bring_to_front(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace qv
