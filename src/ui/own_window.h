// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own windows (graph, output data, help): where they open and how
// they come to the front.
#pragma once

class QWidget;

namespace qv {

// Centres a window just made on the screen it opens on.
void center_on_screen(QWidget* window);

// Shows a window in front of the others, with the focus.
void bring_to_front(QWidget* window);

}  // namespace qv
