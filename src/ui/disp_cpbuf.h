// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that shows and edits the copy buffer.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace qv {

// 式コピーバッファーの内容: the buffer's text in Edit_cpbf; OK keeps the edit.
class TDisp_CpBuf : public QDialog {
    Q_OBJECT
  public:
    explicit TDisp_CpBuf(const QString& text, QWidget* parent = nullptr);

    QString text() const;

    QLineEdit* Edit_cpbf;
    QPushButton* Button_ok;
    QPushButton* Button_can;
};

}  // namespace qv
