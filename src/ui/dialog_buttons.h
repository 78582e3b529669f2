// SPDX-License-Identifier: GPL-3.0-or-later
// The ＯＫ / キャンセル row of the program's small dialogs.
#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;

namespace qv {

// ＯＫ (the default, named Button_ok) and キャンセル (Button_can) in a button
// box that accepts or rejects dialog; the buttons come back through ok and
// cancel so the dialog keeps them under their names.
QDialogButtonBox* ok_cancel_box(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

}  // namespace qv
