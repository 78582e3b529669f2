// SPDX-License-Identifier: GPL-3.0-or-later
// The program's labels: every one shows its text as plain text.
#pragma once

#include <QLabel>
#include <QString>

namespace qv {

// A label named for the tests that shows its text exactly as given: a text
// from a script, a file name or the engine may hold "<", ">" and "&", and must
// never be taken for rich text. Every label of the program is made here.
QLabel* make_label(const char* name, const QString& text, QWidget* parent);

// A text for a place that always renders HTML (a chart title): escaped, with
// runs of blanks kept, so it shows exactly as given.
QString plain_html(const QString& text);

}  // namespace qv
