// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs and message boxes wide enough for their whole caption.
#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace qv {

// The width a window needs so that the window manager shows its whole title:
// the title in a bold application font, plus room for the title bar's icon and
// buttons.
int caption_width(const QString& title);

// Makes a dialog at least caption_width of its title wide.
void fit_caption(QWidget* dialog);

// The same for a message box, whose layout ignores a minimum width.
void fit_caption(QMessageBox* box);

}  // namespace qv
