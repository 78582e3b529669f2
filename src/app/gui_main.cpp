// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor: the calculator's main window.
#include <clocale>

#include <QApplication>

#include "quenvor/version.h"
#include "ui/form_main.h"
#include "ui/translations.h"
#include "ui/ui_fonts.h"

int main(int argc, char** argv) {
    qv::use_japanese_locale();
    QApplication app(argc, argv);
    // Qt has set the user's locale; the engine's number texts must not follow it.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quenvor"));
    QApplication::setDesktopFileName(QStringLiteral(QV_APP_ID));
    qv::install_qt_translations(app);
    qv::apply_ui_font(app);

    qv::TForm_Main form;
    form.show();
    // One optional file name: expression data read at start.
    form.open_start_file(QApplication::arguments());
    return QApplication::exec();
}
