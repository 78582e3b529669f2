// SPDX-License-Identifier: GPL-3.0-or-later
// The variable-selection dialog of the symbolic commands, and the engine's
// VariableDialog over it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "symbolic/commands.h"

class QListWidget;
class QPushButton;

namespace qv {

// 変数選択: one unchecked line per candidate name, in order. Space toggles the
// current line, Enter confirms (OK is the default button).
class TVinp_list : public QDialog {
    Q_OBJECT
  public:
    explicit TVinp_list(const std::vector<std::string>& names, QWidget* parent = nullptr);

    // The checked names in list order.
    std::vector<std::string> checked() const;

    QListWidget* CheckListBox_vin;
    QPushButton* Button_ok;
    QPushButton* Button_can;
};

// The dialog as the engine's commands ask for it: shown through exec (the
// window's modal showing, which tests replace); nothing when not accepted.
class WindowVariables : public VariableDialog {
  public:
    WindowVariables(QWidget* parent, std::function<void(QDialog&)> exec)
        : parent_(parent), exec_(std::move(exec)) {}
    std::optional<std::vector<std::string>> choose(
        const std::vector<std::string>& candidates) override;

  private:
    QWidget* parent_;
    std::function<void(QDialog&)> exec_;
};

}  // namespace qv
