// SPDX-License-Identifier: GPL-3.0-or-later
// The axis dialog.
#include "ui/gaxis_set.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/host.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "script/text_codec.h"
#include "ui/labels.h"

namespace qv {

namespace {

QLineEdit* edit(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // Room for the longest value shown, such as -1.2345678E-100.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-1.2345678E-100")) + 16);
    return e;
}

// Values shown with 8 significant digits in the exponent form.
QString shown_value(double v) {
    std::string t;
    ftoa_f(v, t, 8, 23, DispForm::exponent, digits_given);
    return QString::fromStdString(t);
}

constexpr size_t axis_value_limit = 14;  // bytes; an entry this long is refused

}  // namespace

bool axis_value_ok(const std::string& text, std::string& why) {
    std::string bytes;
    if (!utf8_to_cp932(text, bytes)) bytes = text;
    if (bytes.size() >= axis_value_limit) {
        why = "長すぎます";
        return false;
    }
    if (numdchk(text) < num_integer) {
        why = "不正な数値です";
        return false;
    }
    return true;
}

QWidget* TGAxis_Set::axis_group(AxisId id, const char* title, const char* names) {
    const QString num = id == AxisId::y1 ? QStringLiteral("0") : QStringLiteral("1");
    // Control names: RB_xlin, RB_ylin0, Edit_xmax, Edit_ymax1, ...
    auto ctl = [&](const char* prefix, const char* stem) {
        return id == AxisId::x
                   ? QStringLiteral("%1x%2").arg(QLatin1String(prefix), QLatin1String(stem))
                   : QStringLiteral("%1y%2%3").arg(QLatin1String(prefix), QLatin1String(stem), num);
    };
    auto* lin = radio_button(ctl("RB_", "lin"), "リニア", this);
    auto* log = radio_button(ctl("RB_", "log"), "対数", this);
    auto* ra = radio_button(ctl("RB_", "ra"), "自動設定", this);
    auto* rm = radio_button(ctl("RB_", "rm"), "手動設定", this);
    auto* emax = edit(ctl("Edit_", "max"), this);
    auto* emin = edit(ctl("Edit_", "min"), this);
    auto* label = new QLineEdit(this);
    label->setObjectName(id == AxisId::x    ? QStringLiteral("Edit_xlabel")
                         : id == AxisId::y1 ? QStringLiteral("Edit_y1label")
                                            : QStringLiteral("Edit_y2label"));
    label->setReadOnly(true);
    label->setText(QString::fromStdString(names));

    auto* group = new QGroupBox(u8(title), this);
    auto* scale = new QGroupBox(u8("スケール"), group);
    auto* scale_lay = new QVBoxLayout(scale);
    scale_lay->addWidget(lin);
    scale_lay->addWidget(log);
    auto* range = new QGroupBox(u8("範囲"), group);
    auto* range_lay = new QGridLayout(range);
    range_lay->addWidget(ra, 0, 0);
    range_lay->addWidget(rm, 1, 0);
    range_lay->addWidget(make_label(nullptr, u8("最大"), range), 0, 1);
    range_lay->addWidget(emax, 0, 2);
    range_lay->addWidget(make_label(nullptr, u8("最小"), range), 1, 1);
    range_lay->addWidget(emin, 1, 2);
    auto* name_box = new QGroupBox(u8("プロット変数名"), group);
    (new QVBoxLayout(name_box))->addWidget(label);
    auto* lay = new QHBoxLayout(group);
    lay->addWidget(scale);
    lay->addWidget(range);
    lay->addWidget(name_box, 1);

    AxisFields f = axis_fields(axes_, id);
    lin->setChecked(true);
    ra->setChecked(true);
    if (f.log == 1) log->setChecked(true);
    if (f.manual == 1) rm->setChecked(true);
    emax->setText(shown_value(f.max));
    emin->setText(shown_value(f.min));
    emax->setEnabled(f.manual == 1);
    emin->setEnabled(f.manual == 1);

    // The buttons act at once, before OK or Cancel.
    int* log_flag = &f.log;
    int* manual_flag = &f.manual;
    connect(lin, &QRadioButton::toggled, this, [log_flag](bool on) {
        if (on) *log_flag = 0;
    });
    connect(log, &QRadioButton::toggled, this, [log_flag](bool on) {
        if (on) *log_flag = 1;
    });
    connect(ra, &QRadioButton::toggled, this, [manual_flag, emax, emin](bool on) {
        if (!on) return;
        *manual_flag = 0;
        emax->setEnabled(false);
        emin->setEnabled(false);
    });
    connect(rm, &QRadioButton::toggled, this, [manual_flag, emax, emin](bool on) {
        if (!on) return;
        *manual_flag = 1;
        emax->setEnabled(true);
        emin->setEnabled(true);
    });
    emax->installEventFilter(this);
    emin->installEventFilter(this);

    const size_t base = static_cast<size_t>(id) * 2;
    rows_[base] = {emax, id, true};
    rows_[base + 1] = {emin, id, false};
    if (id == AxisId::x) {
        RB_xlin = lin, RB_xlog = log, RB_xra = ra, RB_xrm = rm;
        Edit_xmax = emax, Edit_xmin = emin, Edit_xlabel = label;
    } else if (id == AxisId::y1) {
        RB_ylin0 = lin, RB_ylog0 = log, RB_yra0 = ra, RB_yrm0 = rm;
        Edit_ymax0 = emax, Edit_ymin0 = emin, Edit_y1label = label;
    } else {
        RB_ylin1 = lin, RB_ylog1 = log, RB_yra1 = ra, RB_yrm1 = rm;
        Edit_ymax1 = emax, Edit_ymin1 = emin, Edit_y2label = label;
    }
    return group;
}

TGAxis_Set::TGAxis_Set(AxisSettings& axes, const PlotSnapshot& plots, const ChartDesc* shown,
                       Host& host, QWidget* parent)
    : QDialog(parent), axes_(axes), host_(host) {
    setObjectName(QStringLiteral("GAxis_Set"));
    setWindowTitle(u8("軸設定"));
    // With the graph shown, its ranges become the stored values, even if the
    // dialog is cancelled.
    if (shown) read_chart_ranges(*shown, axes_);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(axis_group(AxisId::x, "Ｘ軸", plots.plt_xname.c_str()));
    lay->addWidget(axis_group(AxisId::y1, "Ｙ１軸（左）", axis_kind_names(plots, 0).c_str()));
    lay->addWidget(axis_group(AxisId::y2, "Ｙ２軸（右）", axis_kind_names(plots, 1).c_str()));

    Ok_Button = new QPushButton(QStringLiteral("OK"), this);
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Ok_Button->setAutoDefault(false);
    Can_Button = new QPushButton(u8("キャンセル"), this);
    Can_Button->setObjectName(QStringLiteral("Can_Button"));
    Can_Button->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(Ok_Button, QDialogButtonBox::AcceptRole);
    buttons->addButton(Can_Button, QDialogButtonBox::RejectRole);
    connect(Ok_Button, &QPushButton::clicked, this, &TGAxis_Set::Ok_ButtonClick);
    connect(Can_Button, &QPushButton::clicked, this, &TGAxis_Set::Can_ButtonClick);
    lay->addWidget(buttons);
}

bool TGAxis_Set::validate(const Row& row) {
    const std::string text = row.edit->text().toStdString();
    std::string why;
    if (!axis_value_ok(text, why)) {
        host_.message_box(text, why, Buttons::Ok, Icon::None, Answer::Ok);
        return false;
    }
    AxisFields f = axis_fields(axes_, row.axis);
    (row.is_max ? f.max : f.min) = atof(text);
    return true;
}

bool TGAxis_Set::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (const Row& row : rows_) {
                if (row.edit != watched) continue;
                if (axis_fields(axes_, row.axis).manual == 1) validate(row);
                return true;  // Enter never closes the dialog
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TGAxis_Set::Ok_ButtonClick() {
    for (const Row& row : rows_)
        if (!validate(row)) return;
    accept();
}

void TGAxis_Set::Can_ButtonClick() {
    reject();
}

}  // namespace qv
