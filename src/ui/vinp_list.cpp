// SPDX-License-Identifier: GPL-3.0-or-later
// The check list of the variable-selection dialog.
#include "ui/vinp_list.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialog_buttons.h"
#include "ui/labels.h"

namespace qv {

TVinp_list::TVinp_list(const std::vector<std::string>& names, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Vinp_list"));
    setWindowTitle(QString::fromUtf8("変数選択"));

    auto* hint = make_label("Label_vin", QString::fromUtf8("対象の変数を選んでください"), this);
    CheckListBox_vin = new QListWidget(this);
    CheckListBox_vin->setObjectName(QStringLiteral("CheckListBox_vin"));
    for (const auto& n : names) {
        auto* item = new QListWidgetItem(QString::fromStdString(n), CheckListBox_vin);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (CheckListBox_vin->count() > 0) CheckListBox_vin->setCurrentRow(0);
    hint->setBuddy(CheckListBox_vin);

    auto* buttons = ok_cancel_box(this, Button_ok, Button_can);

    auto* v = new QVBoxLayout(this);
    v->addWidget(hint);
    v->addWidget(CheckListBox_vin, 1);
    v->addWidget(buttons);
    resize(260, 300);
    CheckListBox_vin->setFocus();
}

std::vector<std::string> TVinp_list::checked() const {
    std::vector<std::string> out;
    for (int i = 0; i < CheckListBox_vin->count(); ++i) {
        const QListWidgetItem* item = CheckListBox_vin->item(i);
        if (item->checkState() == Qt::Checked) out.push_back(item->text().toStdString());
    }
    return out;
}

std::optional<std::vector<std::string>> WindowVariables::choose(
    const std::vector<std::string>& candidates) {
    TVinp_list dialog(candidates, parent_);
    exec_(dialog);
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.checked();
}

}  // namespace qv
