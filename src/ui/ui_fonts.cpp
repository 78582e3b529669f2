// SPDX-License-Identifier: GPL-3.0-or-later
// The Japanese user-interface and text fonts.
#include "ui/ui_fonts.h"

#include <QApplication>
#include <QStringList>

namespace qv {

namespace {

// The families Debian's fonts-noto-cjk installs, then common fallbacks.
const QStringList ui_families = {"Noto Sans CJK JP", "Noto Sans JP", "IPAPGothic",
                                 "VL PGothic",       "DejaVu Sans",  "Sans Serif"};
const QStringList mono_families = {"Noto Sans Mono CJK JP", "IPAGothic", "VL Gothic",
                                   "DejaVu Sans Mono", "Monospace"};

}  // namespace

void apply_ui_font(QApplication& app) {
    QFont f = app.font();
    f.setFamilies(ui_families);
    f.setStyleHint(QFont::SansSerif);
    app.setFont(f);
}

QFont text_font(int point_size) {
    QFont f;
    f.setFamilies(mono_families);
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSize(point_size);
    return f;
}

}  // namespace qv
