// SPDX-License-Identifier: GPL-3.0-or-later
// The picture size dialog.
#include "ui/image_size.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/dialog_buttons.h"
#include "ui/labels.h"

namespace qv {

namespace {

QSpinBox* spin(const char* name, int lo, int hi, int value, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(lo, hi);
    s->setValue(std::clamp(value, lo, hi));
    return s;
}

}  // namespace

TImage_Size::TImage_Size(QSize size, int dpi, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Image_Size"));
    setWindowTitle(u8("画像サイズ"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Edit_width = spin("Edit_width", image_side_min, image_side_max, size.width(), this);
    Edit_height = spin("Edit_height", image_side_min, image_side_max, size.height(), this);
    Edit_dpi = spin("Edit_dpi", image_dpi_min, image_dpi_max, dpi, this);
    form->addRow(u8("幅（ピクセル）"), Edit_width);
    form->addRow(u8("高さ（ピクセル）"), Edit_height);
    form->addRow(u8("解像度（DPI）"), Edit_dpi);
    lay->addLayout(form);
    lay->addWidget(ok_cancel_box(this, Button_ok, Button_can));
}

QSize TImage_Size::chosen_size() const {
    return {Edit_width->value(), Edit_height->value()};
}

int TImage_Size::chosen_dpi() const {
    return Edit_dpi->value();
}

}  // namespace qv
