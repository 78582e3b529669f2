// SPDX-License-Identifier: GPL-3.0-or-later
// The ＯＫ / キャンセル row of the program's small dialogs.
#include "ui/dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace qv {

QDialogButtonBox* ok_cancel_box(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
    ok = new QPushButton(QString::fromUtf8("ＯＫ"), dialog);
    ok->setObjectName(QStringLiteral("Button_ok"));
    ok->setDefault(true);
    cancel = new QPushButton(QString::fromUtf8("キャンセル"), dialog);
    cancel->setObjectName(QStringLiteral("Button_can"));
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace qv
