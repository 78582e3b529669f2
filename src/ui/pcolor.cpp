// SPDX-License-Identifier: GPL-3.0-or-later
// The plot-options dialog.
#include "ui/pcolor.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/host.h"
#include "graph/graph_model.h"
#include "ui/labels.h"

namespace qv {

namespace {

enum class Access { ReadOnly, Editable };

QLineEdit* edit(const char* name, Access access, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(access == Access::ReadOnly);
    return e;
}

}  // namespace

bool str_to_int(const std::string& text, int& out) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    bool neg = false;
    if (text[i] == '+' || text[i] == '-') neg = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return false;
        v = v * base + d;
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (neg) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    out = static_cast<int>(v);
    return true;
}

TPColor::TPColor(ClickExchange& clk, Host& host, QWidget* parent)
    : QDialog(parent), clk_(clk), host_(host) {
    setObjectName(QStringLiteral("PColor"));
    setWindowTitle(u8("プロットオプション指定"));

    Edit_pn = edit("Edit_pn", Access::ReadOnly, this);
    auto* name_box = new QGroupBox(u8("プロット変数名"), this);
    (new QVBoxLayout(name_box))->addWidget(Edit_pn);

    Edit_x = edit("Edit_x", Access::ReadOnly, this);
    Edit_y = edit("Edit_y", Access::Editable, this);
    auto* value_box = new QGroupBox(u8("数値"), this);
    auto* values = new QFormLayout(value_box);
    values->addRow(u8("Ｘ軸"), Edit_x);
    values->addRow(u8("Ｙ軸"), Edit_y);

    RB_red = radio_button("RB_red", "赤", this);
    RB_blk = radio_button("RB_blk", "黒", this);
    RB_blue = radio_button("RB_blue", "青", this);
    RB_grn = radio_button("RB_grn", "緑", this);
    RB_ylw = radio_button("RB_ylw", "黄", this);
    RB_purp = radio_button("RB_purp", "紫", this);
    const std::array<QRadioButton*, color_count> colors = {RB_red, RB_blk, RB_blue,
                                                           RB_grn, RB_ylw, RB_purp};
    auto* color_box = new QGroupBox(u8("プロット色"), this);
    auto* color_lay = new QHBoxLayout(color_box);
    for (QRadioButton* b : colors)
        color_lay->addWidget(b);

    Edit_psiz = edit("Edit_psiz", Access::Editable, this);
    auto* size_box = new QGroupBox(u8("プロットサイズ"), this);
    (new QVBoxLayout(size_box))->addWidget(Edit_psiz);

    RB_left = radio_button("RB_left", "左側", this);
    RB_right = radio_button("RB_right", "右側", this);
    auto* axis_box = new QGroupBox(u8("軸選択"), this);
    auto* axis_lay = new QHBoxLayout(axis_box);
    axis_lay->addWidget(RB_left);
    axis_lay->addWidget(RB_right);

    Button_OK = new QPushButton(u8("ＯＫ"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setDefault(true);
    Button_Can = new QPushButton(u8("キャンセル"), this);
    Button_Can->setObjectName(QStringLiteral("Button_Can"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(Button_OK, QDialogButtonBox::AcceptRole);
    buttons->addButton(Button_Can, QDialogButtonBox::RejectRole);
    connect(Button_OK, &QPushButton::clicked, this, &TPColor::Button_OKClick);
    connect(Button_Can, &QPushButton::clicked, this, &TPColor::Button_CanClick);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(name_box);
    lay->addWidget(value_box);
    lay->addWidget(color_box);
    auto* row = new QHBoxLayout;
    row->addWidget(size_box);
    row->addWidget(axis_box);
    lay->addLayout(row);
    lay->addWidget(buttons);

    // Opening: the clicked plot's colour (red for a value outside the table),
    // axis, name, point and size.
    colors[static_cast<size_t>(color_index_of_value(clk_.clk_color))]->setChecked(true);
    (clk_.clk_axis == 0 ? RB_left : RB_right)->setChecked(true);
    Edit_pn->setText(QString::fromStdString(clk_.clk_name));
    Edit_x->setText(QString::fromStdString(float_to_str(clk_.clk_x)));
    Edit_y->setText(QString::fromStdString(float_to_str(clk_.clk_y)));
    Edit_psiz->setText(QString::number(clk_.pnt_size));
}

void TPColor::Button_OKClick() {
    const std::array<QRadioButton*, color_count> colors = {RB_red, RB_blk, RB_blue,
                                                           RB_grn, RB_ylw, RB_purp};
    clk_.clk_color = color_table[0].value;
    for (size_t i = 0; i < colors.size(); ++i)
        if (colors[i]->isChecked()) clk_.clk_color = color_table[i].value;
    clk_.clk_axis = RB_left->isChecked() ? 0 : 1;

    int size = 0;
    if (!str_to_int(Edit_psiz->text().toStdString(), size)) {
        host_.message_box("無効な数値です", "警告", Buttons::Ok, Icon::Exclamation, Answer::Ok);
        return;
    }
    if (size <= 0) {
        host_.message_box("正の整数値を指定して下さい", "警告", Buttons::Ok, Icon::Exclamation,
                          Answer::Ok);
        return;
    }
    clk_.pnt_size = size;
    accept();
}

void TPColor::Button_CanClick() {
    reject();
}

}  // namespace qv
