// SPDX-License-Identifier: GPL-3.0-or-later
// The axis dialog TGAxis_Set: scale, range and plot names of the three axes.
#pragma once

#include <array>

#include <QDialog>

#include "graph/axis_settings.h"
#include "graph/graph_model.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

class Host;

// Radio buttons change the settings at once (Cancel keeps them); the edits are
// stored by Enter (manual range only) and by OK, which stops at the first
// refused edit and leaves the dialog open.
class TGAxis_Set : public QDialog {
    Q_OBJECT
  public:
    // shown: the drawing of the open graph window, whose ranges (automatic
    // ones too) become the stored maxima and minima; nullptr when none is open.
    TGAxis_Set(AxisSettings& axes, const PlotSnapshot& plots, const ChartDesc* shown, Host& host,
               QWidget* parent = nullptr);

    QRadioButton *RB_xlin, *RB_xlog, *RB_xra, *RB_xrm;
    QRadioButton *RB_ylin0, *RB_ylog0, *RB_yra0, *RB_yrm0;
    QRadioButton *RB_ylin1, *RB_ylog1, *RB_yra1, *RB_yrm1;
    QLineEdit *Edit_xmax, *Edit_xmin, *Edit_ymax0, *Edit_ymin0, *Edit_ymax1, *Edit_ymin1;
    QLineEdit *Edit_xlabel, *Edit_y1label, *Edit_y2label;
    QPushButton *Ok_Button, *Can_Button;

  public slots:
    void Ok_ButtonClick();
    void Can_ButtonClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Row {
        QLineEdit* edit;
        AxisId axis;
        bool is_max;
    };
    QWidget* axis_group(AxisId id, const char* title, const char* names);
    bool validate(const Row& row);

    AxisSettings& axes_;
    Host& host_;
    std::array<Row, 6> rows_{};
};

// Whether text (as the user typed it) may be stored as an axis value: shorter
// than 14 bytes in the 8-bit code page and a valid number. The refusal's
// caption ("長すぎます", "不正な数値です") goes to why.
bool axis_value_ok(const std::string& text, std::string& why);

}  // namespace qv
