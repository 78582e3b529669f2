// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts on screen: UTF-8 texts, plain-text labels, and the named
// radio buttons and menu items that show them.
#pragma once

#include <string>

#include <QLabel>
#include <QString>

class QAction;
class QMenu;
class QRadioButton;

namespace qv {

// The engine's and the sources' texts are UTF-8.
inline QString u8(const char* text) {
    return QString::fromUtf8(text);
}
inline QString u8(const std::string& text) {
    return QString::fromStdString(text);
}

// A label named for the tests that shows its text exactly as given: a text
// from a script, a file name or the engine may hold "<", ">" and "&", and must
// never be taken for rich text. Every label of the program is made here.
QLabel* make_label(const char* name, const QString& text, QWidget* parent);

// A text for a place that always renders HTML (a chart title): escaped, with
// runs of blanks kept, so it shows exactly as given.
QString plain_html(const QString& text);

// A radio button and a menu item, named for the tests.
QRadioButton* radio_button(const QString& name, const char* text, QWidget* parent);
QAction* menu_item(QMenu* menu, const char* name, const char* text);

}  // namespace qv
