// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (standard buttons, file, font and print dialogs, edit menus)
// in Japanese.
#pragma once

class QCoreApplication;

namespace qv {

// Loads qtbase_ja from Qt's translations directory into the application,
// whatever the user's locale: the program speaks Japanese. False when the file
// is missing (Qt's texts then stay English).
bool install_qt_translations(QCoreApplication& app);

}  // namespace qv
