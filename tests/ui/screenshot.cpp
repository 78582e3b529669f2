// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-screenshot OUT.png: the main window with a little expression data and
// the parameters its assignments give, drawn into a PNG for the README.
#include <clocale>
#include <cstdio>

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>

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
    form.RichEdit_seq->setPlainText(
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
                          "write(rc.txt, \"遮断周波数\\n\", fc);\n"));
    form.RichEdit_seq->moveCursor(QTextCursor::End);

    // The assignments computed one by one, as a user does with Enter.
    for (const char* expr : {"R = 4700", "C = 2.2E-6", "tau = R*C", "fc = 1/(2*PAI(1)*tau)"}) {
        form.Edit_Seq->setText(QString::fromUtf8(expr));
        form.CalcClick();
    }
    form.Edit_Seq->setText(QStringLiteral("v = 1 - EXP(-5E-3/tau)"));
    form.CalcClick();

    form.show();
    form.Edit_Seq->setFocus();
    form.Edit_Seq->end(false);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();

    const QPixmap shot = form.grab();
    if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "quenvor-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
