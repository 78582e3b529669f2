// SPDX-License-Identifier: GPL-3.0-or-later
// Boxes and dialogs made as wide as their caption needs.
#include "ui/fit_caption.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace qv {

namespace {

// The title bar's icon and its three buttons, with the frame.
constexpr int title_bar_extra = 140;

}  // namespace

int caption_width(const QString& title) {
    QFont f = QApplication::font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(title) + title_bar_extra;
}

// The width goes into the layout as a spacer: an explicit minimum width on
// the dialog would replace its layout's minimum, and a dialog made small
// would cut its labels off.
void fit_caption(QWidget* dialog) {
    const int width = caption_width(dialog->windowTitle());
    if (QLayout* lay = dialog->layout()) {
        lay->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
        return;
    }
    dialog->setMinimumWidth(std::max(dialog->minimumWidth(), width));
}

void fit_caption(QMessageBox* box) {
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(caption_width(box->windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace qv
