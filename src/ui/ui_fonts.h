// SPDX-License-Identifier: GPL-3.0-or-later
// The Japanese user-interface and text fonts.
#pragma once

#include <QFont>

class QApplication;

namespace qv {

// The user-interface font: a Japanese sans-serif face, so kanji and kana come
// from the same family as the Latin text.
void apply_ui_font(QApplication& app);

// The font of the expression data and the parameter area: monospaced, with
// Japanese glyphs, at the given size.
QFont text_font(int point_size);

}  // namespace qv
