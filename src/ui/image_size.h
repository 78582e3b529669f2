// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog 画像サイズ that 画像保存 asks the picture's size with.
#pragma once

#include <QDialog>
#include <QSize>

#include "graph/axis_settings.h"

class QPushButton;
class QSpinBox;

namespace qv {

class TImage_Size : public QDialog {
    Q_OBJECT
  public:
    // Opens on size and dpi (the window's chart and the screen's resolution).
    TImage_Size(QSize size, int dpi, QWidget* parent = nullptr);

    QSize chosen_size() const;
    int chosen_dpi() const;

    QSpinBox *Edit_width, *Edit_height, *Edit_dpi;
    QPushButton *Button_ok, *Button_can;
};

}  // namespace qv
