// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-screenshot [main|settings|help] OUT.png: the main window after a run
// (F5) of a little expression-data file and an expression computed with Enter, the settings dialog,
// or the help window, drawn into a PNG for the README and the manual.
#include <clocale>
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>

#include "ui/form_main.h"
#include "ui/help_window.h"
#include "ui/qv_setting.h"
#include "ui/translations.h"
#include "ui/ui_fonts.h"

namespace {

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QWidget& w, const char* out) {
    const QPixmap shot = w.grab();
    if (!shot.save(QString::fromLocal8Bit(out), "PNG")) {
        std::fprintf(stderr, "quenvor-screenshot: cannot write %s\n", out);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    qv::use_japanese_locale();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quenvor"));
    qv::install_qt_translations(app);
    qv::apply_ui_font(app);
    const char* kind = argc == 3 ? argv[1] : "main";
    const char* out = argc == 3 ? argv[2] : argc == 2 ? argv[1] : nullptr;
    if (!out) {
        std::fprintf(stderr, "usage: quenvor-screenshot [main|settings|help] OUT.png\n");
        return 2;
    }

    // The picture's calculation goes into a history of its own, not the user's.
    QTemporaryDir dir;
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path()));
    qv::TForm_Main form;
    if (std::strcmp(kind, "settings") == 0) {
        // A path as a user would have it, not the directory the picture is drawn in.
        form.engine().settings.path = "/home/user/calc";
        qv::TQV_Set dialog(form.engine(), form.dialogs(), &form);
        dialog.show();
        settle(100);
        return save(dialog, out) ? 0 : 1;
    }
    if (std::strcmp(kind, "help") == 0) {
        qv::THelp_Window help(qv::help_dir());
        help.show_page(QStringLiteral("statements.html"));
        help.search(QStringLiteral("for("));
        help.show();
        settle(100);
        return save(help, out) ? 0 : 1;
    }

    // The sample read as a file, so that its name stands above the expression data.
    const QString file = dir.filePath(QStringLiteral("rc_circuit.SEQ"));
    {
        QFile f(file);
        if (!dir.isValid() || !f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "quenvor-screenshot: cannot write the sample file\n");
            return 1;
        }
        f.write(
            "# RC 回路: 時定数と遮断周波数\n"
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
            "t63 = tau*1E3;\n");
    }
    form.show();
    if (!form.load_seq_file(file)) return 1;
    form.rich_edit_seq()->moveCursor(QTextCursor::End);

    // The end-of-run box is answered unseen; the picture shows the window.
    form.host().set_box_presenter([](const qv::BoxRequest& r) { return r.default_answer; });
    QEventLoop loop;
    QObject::connect(&form, &qv::TForm_Main::run_ended, &loop, &QEventLoop::quit);
    form.ExeClick();
    loop.exec();

    // An expression over the run's parameters: Enter computes it at once.
    form.edit_seq()->setFocus();
    form.edit_seq()->setText(QStringLiteral("fc*2"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.edit_seq(), &enter);
    // Let the coalesced displays and the parameter area catch up.
    settle(100);
    return save(form, out) ? 0 : 1;
}
