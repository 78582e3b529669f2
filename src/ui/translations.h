// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (standard buttons, file, font and print dialogs, edit menus)
// in Japanese.
#pragma once

class QCoreApplication;

namespace qv {

// Before the application object is made: Qt takes the system locale from the
// environment once, and its dialogs write sizes and dates through it ("159
// バイト", "2027/01/04 4:13"). The other categories stay the user's.
void use_japanese_locale();

// Loads qtbase_ja from Qt's translations directory into the application,
// whatever the user's locale: the program speaks Japanese, and adds the texts
// of the print dialog that catalogue lacks. False when the file is missing
// (Qt's texts then stay English).
bool install_qt_translations(QCoreApplication& app);

}  // namespace qv
