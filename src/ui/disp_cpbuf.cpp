// SPDX-License-Identifier: GPL-3.0-or-later
// The copy-buffer dialog's field and buttons.
#include "ui/disp_cpbuf.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialog_buttons.h"
#include "ui/labels.h"

#include "ui/ui_fonts.h"

namespace qv {

TDisp_CpBuf::TDisp_CpBuf(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Disp_CpBuf"));
    setWindowTitle(QString::fromUtf8("コピーバッファー内容"));

    auto* caption = make_label("Label1", QString::fromUtf8("式コピーバッファーの内容"), this);
    Edit_cpbf = new QLineEdit(text, this);
    Edit_cpbf->setObjectName(QStringLiteral("Edit_cpbf"));
    Edit_cpbf->setFont(text_font(11));
    Edit_cpbf->setMinimumWidth(QFontMetrics(Edit_cpbf->font()).horizontalAdvance(QString(40, 'x')));
    caption->setBuddy(Edit_cpbf);

    auto* buttons = ok_cancel_box(this, Button_ok, Button_can);

    auto* v = new QVBoxLayout(this);
    v->addWidget(caption);
    v->addWidget(Edit_cpbf);
    v->addWidget(buttons);
}

QString TDisp_CpBuf::text() const {
    return Edit_cpbf->text();
}

}  // namespace qv
