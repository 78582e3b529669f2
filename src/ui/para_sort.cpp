// SPDX-License-Identifier: GPL-3.0-or-later
// TPara_sort, the parameter sort dialog.
#include "ui/para_sort.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/parameters.h"
#include "ui/fit_caption.h"
#include "ui/labels.h"

namespace qv {

namespace {

// A group of two radio buttons storing 0 or 1 into `field` as soon as one is chosen.
QGroupBox* choice(const char* title, QRadioButton* zero, QRadioButton* one, int& field,
                  QWidget* parent) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    auto* lay = new QVBoxLayout(box);
    lay->addWidget(zero);
    lay->addWidget(one);
    (field == 0 ? zero : one)->setChecked(true);
    QObject::connect(zero, &QRadioButton::toggled, box, [&field](bool on) {
        if (on) field = 0;
    });
    QObject::connect(one, &QRadioButton::toggled, box, [&field](bool on) {
        if (on) field = 1;
    });
    return box;
}

}  // namespace

TPara_sort::TPara_sort(Engine& engine, QWidget* parent) : QDialog(parent), e_(engine) {
    setObjectName(QStringLiteral("Para_sort"));
    setWindowTitle(QString::fromUtf8("パラメータソート"));

    RB_name = radio_button("RB_name", "名前", this);
    RB_val = radio_button("RB_val", "値", this);
    RB_up = radio_button("RB_up", "昇順", this);
    RB_dn = radio_button("RB_dn", "降順", this);

    auto* groups = new QHBoxLayout;
    groups->addWidget(choice("キー", RB_name, RB_val, e_.sort_key, this));
    groups->addWidget(choice("順序", RB_up, RB_dn, e_.sort_order, this));

    Button_ok = new QPushButton(QStringLiteral("OK"), this);
    Button_ok->setObjectName(QStringLiteral("Button_ok"));
    Button_ok->setDefault(true);
    Button_can = new QPushButton(QStringLiteral("CANCEL"), this);
    Button_can->setObjectName(QStringLiteral("Button_can"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(Button_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(Button_can, QDialogButtonBox::RejectRole);
    connect(Button_ok, &QPushButton::clicked, this, &TPara_sort::Button_okClick);
    connect(Button_can, &QPushButton::clicked, this, &TPara_sort::Button_canClick);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(groups);
    lay->addWidget(buttons);
    fit_caption(this);
    setFixedSize(sizeHint().expandedTo(minimumSize()));
}

void TPara_sort::Button_okClick() {
    sort_params(e_, e_.sort_key, e_.sort_order);
    accept();
}

void TPara_sort::Button_canClick() {
    reject();
}

}  // namespace qv
