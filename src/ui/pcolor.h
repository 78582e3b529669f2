// SPDX-License-Identifier: GPL-3.0-or-later
// The plot-options dialog TPColor: colour, axis and point size of a clicked plot.
#pragma once

#include <cstdint>
#include <string>

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

class Host;

// What the graph window and the dialog exchange about the clicked point.
struct ClickExchange {
    std::string clk_name;
    double clk_x = 0.0, clk_y = 0.0;
    uint32_t clk_color = 0x0000FF;  // a colour value of the colour table
    int clk_axis = 0;               // 0 left, 1 right
    int pnt_size = 3;
};

// OK stores the chosen colour and axis even when it then refuses the size
// (the dialog stays open); Cancel changes nothing more.
class TPColor : public QDialog {
    Q_OBJECT
  public:
    TPColor(ClickExchange& clk, Host& host, QWidget* parent = nullptr);

    QLineEdit *Edit_pn, *Edit_x, *Edit_y, *Edit_psiz;
    QRadioButton *RB_red, *RB_blk, *RB_blue, *RB_grn, *RB_ylw, *RB_purp;
    QRadioButton *RB_left, *RB_right;
    QPushButton *Button_OK, *Button_Can;

  public slots:
    void Button_OKClick();
    void Button_CanClick();

  private:
    ClickExchange& clk_;
    Host& host_;
};

// The VCL StrToInt reading: optional leading blanks, a sign and decimal
// digits (or $ and hexadecimal digits) that fit 32 bits; false otherwise.
bool str_to_int(const std::string& text, int& out);

}  // namespace qv
