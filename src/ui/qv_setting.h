// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog 設定 (TQV_Set).
#pragma once

#include <optional>
#include <span>

#include <QDialog>

#include "core/engine.h"
#include "ui/dialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

// The settings shown as number fields, in the dialog's order.
std::span<const SettingDecl* const> setting_fields();

// The dialog's value of a field's text: an integer within the field's dialog
// range, or nothing.
std::optional<int32_t> setting_value(const SettingDecl& f, const QString& text);

// Radio buttons and the check box store their setting as soon as they are
// clicked, and stay stored when the dialog is cancelled. The number fields are
// checked by Enter and taken over by OK only, all of them or none: a field OK
// refuses is reported and the dialog stays open with every setting as it was.
class TQV_Set : public QDialog {
    Q_OBJECT
  public:
    // dialogs: the file dialog of the double click in Edit_path.
    TQV_Set(Engine& engine, const Dialogs& dialogs, QWidget* parent = nullptr);

  private slots:
    void Button_okClick();
    void Button_canClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Enter in a number field: "不正な数値です" unless its text is valid.
    bool check_field(const SettingDecl& f, QLineEdit* edit);
    // Enter in Edit_path: the directory becomes the path setting, created
    // first when the user agrees. False when it is not taken.
    bool take_path();
    void Edit_pathDblClick();
    void refuse(const SettingDecl* f, const QString& text);

    Engine& e_;
    const Dialogs& dialogs_;
    std::vector<QLineEdit*> edits_;  // in the order of setting_fields()
    QLabel* Label11 = nullptr;
    // The fields of these settings, which other choices enable.
    QLineEdit* edit_of(int32_t Settings::*member) const;
    QLineEdit* Edit_path = nullptr;
    QPushButton* Button_ok = nullptr;
    QPushButton* Button_can = nullptr;
};

}  // namespace qv
