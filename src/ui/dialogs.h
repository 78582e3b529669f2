// SPDX-License-Identifier: GPL-3.0-or-later
// The standard dialogs a window shows, behind functions a test can replace.
#pragma once

#include <functional>
#include <optional>

#include <QFont>
#include <QString>

class QDialog;
class QPrinter;
class QWidget;

namespace qv {

// One open or save dialog as a command asks for it.
struct FileRequest {
    enum Kind { Open, Save } kind = Open;
    QString filter;          // "式ファイル (*.SEQ *.seq);;全てのファイル (*)"
    QString start;           // the file or directory the dialog starts with
    QString default_suffix;  // "SEQ"
};

// The dialogs of a window. The defaults show Qt's dialogs modally; tests
// install functions that answer at once, so no test waits on a modal dialog.
struct Dialogs {
    // The chosen file's path; empty when cancelled. The save dialog itself
    // asks nothing about an existing file: the command does.
    std::function<QString(const FileRequest&)> file;
    // The chosen font; none when cancelled.
    std::function<std::optional<QFont>(const QFont& start)> font;
    // The print dialog (true: print) and the printer setup dialog.
    std::function<bool(QPrinter&)> print;
    std::function<void(QPrinter&)> print_setup;
    // Shows a dialog of the program modally (the settings dialog).
    std::function<void(QDialog&)> exec;
    // Shows a page of the manual (F1 in a dialog); none: no help.
    std::function<void(const QString& page)> help;
};

// Qt's dialogs over the given parent.
Dialogs standard_dialogs(QWidget* parent);

// The filters of the window's file kinds.
QString seq_filter();
QString par_filter();

}  // namespace qv
