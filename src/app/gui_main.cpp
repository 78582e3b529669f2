// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor: the calculator's main window.
#include <clocale>
#include <cstdio>

#include <QApplication>
#include <QStringList>

#include "quenvor/version.h"
#include "ui/form_main.h"
#include "ui/ui_fonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Qt has set the user's locale; the engine's number texts must not follow it.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quenvor"));
    QApplication::setDesktopFileName(QStringLiteral(QV_APP_ID));
    qv::apply_ui_font(app);

    qv::TForm_Main form;
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        std::fprintf(stderr, "quenvor: reading expression data at start is not available yet: %s\n",
                     args[1].toLocal8Bit().constData());
    }
    form.show();
    return QApplication::exec();
}
