// SPDX-License-Identifier: GPL-3.0-or-later
// The file, font, print and modal dialogs, behind functions a test can replace.
#include "ui/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace qv {

QString seq_filter() {
    return QString::fromUtf8("式ファイル (*.SEQ *.seq);;全てのファイル (*)");
}

QString par_filter() {
    return QString::fromUtf8("パラメータファイル (*.PAR *.par);;全てのファイル (*)");
}

Dialogs standard_dialogs(QWidget* parent) {
    Dialogs d;
    d.file = [parent](const FileRequest& r) {
        QFileDialog dialog(parent);
        dialog.setNameFilter(r.filter);
        dialog.setDefaultSuffix(r.default_suffix);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (r.kind == FileRequest::Save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        const QFileInfo start(r.start);
        if (!r.start.isEmpty()) {
            dialog.setDirectory(start.isDir() ? r.start : start.absolutePath());
            if (!start.isDir()) dialog.selectFile(start.fileName());
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    d.font = [parent](const QFont& start) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, start, parent);
        if (!ok) return std::nullopt;
        return f;
    };
    d.print = [parent](QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    d.print_setup = [parent](QPrinter& printer) {
        QPageSetupDialog dialog(&printer, parent);
        dialog.exec();
    };
    d.exec = [](QDialog& dialog) { dialog.exec(); };
    return d;
}

}  // namespace qv
