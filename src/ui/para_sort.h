// SPDX-License-Identifier: GPL-3.0-or-later
// TPara_sort, the parameter sort dialog.
#pragma once

#include <QDialog>

#include "core/engine.h"

class QPushButton;
class QRadioButton;

namespace qv {

// The parameter sort dialog. It opens with the key and order chosen last time;
// each click on a radio button is remembered at once, also when the dialog is
// then cancelled. OK sorts the parameter area.
class TPara_sort : public QDialog {
    Q_OBJECT
  public:
    explicit TPara_sort(Engine& engine, QWidget* parent = nullptr);

    QRadioButton* RB_name;
    QRadioButton* RB_val;
    QRadioButton* RB_up;
    QRadioButton* RB_dn;
    QPushButton* Button_ok;
    QPushButton* Button_can;

  private slots:
    void Button_okClick();
    void Button_canClick();

  private:
    Engine& e_;
};

}  // namespace qv
