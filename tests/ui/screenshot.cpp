// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-screenshot OUT.png: the main window after a run (F5) of a little
// expression data, drawn into a PNG for the README.
#include <clocale>
#include <cstdio>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

#include "ui/form_main.h"
#include "ui/ui_fonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quenvor"));
    qv::apply_ui_font(app);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quenvor-screenshot OUT.png\n");
        return 2;
    }

    qv::TForm_Main form;
    form.rich_edit_seq()->setPlainText(
        QString::fromUtf8("# RC 回路: 時定数と遮断周波数\n"
                          "R = 4700;\n"
                          "C = 2.2E-6;\n"
                          "tau = R*C;\n"
                          "fc = 1/(2*PAI(1)*tau);\n"
                          "\n"
                          "# 充電曲線 (1 ms 刻み)\n"
                          "for(i = 0; i <= 20; i = i + 1){\n"
                          "    v = 1 - EXP(-i*1E-3/tau);\n"
                          "    plot(i, v);\n"
                          "}\n"
                          "t63 = tau*1E3;\n"));
    form.rich_edit_seq()->moveCursor(QTextCursor::End);
    form.show();

    // The end-of-run box is answered unseen; the picture shows the window.
    form.host().set_box_presenter([](const qv::BoxRequest& r) { return r.default_answer; });
    QEventLoop loop;
    QObject::connect(&form, &qv::TForm_Main::run_ended, &loop, &QEventLoop::quit);
    form.ExeClick();
    loop.exec();

    form.edit_seq()->setFocus();
    form.edit_seq()->end(false);
    // Let the coalesced displays and the parameter area catch up.
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();

    const QPixmap shot = form.grab();
    if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "quenvor-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
