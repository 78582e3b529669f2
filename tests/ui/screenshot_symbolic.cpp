// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-screenshot-symbolic DIR: draws DIR/forming.png (the variable dialog
// of 式整理 over a selection) and DIR/editor.png (the expression data after
// an error: its line marked, the colours of the reader's rules) from the
// real window, for the README.
#include <clocale>
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include "ui/form_main.h"
#include "ui/ui_fonts.h"
#include "ui/vinp_list.h"

namespace {

void settle(int ms = 100) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(const QPixmap& p, const QString& path) {
    if (p.save(path, "PNG")) return true;
    std::fprintf(stderr, "quenvor-screenshot-symbolic: cannot write %s\n", qPrintable(path));
    return false;
}

// The window with a dialog drawn over its middle, as the screen shows it.
QPixmap over(QWidget& window, QWidget& dialog) {
    QPixmap shot = window.grab();
    const QPixmap d = dialog.grab();
    QPainter p(&shot);
    const QPoint at((shot.width() - d.width()) / 2 + 60, (shot.height() - d.height()) / 2 + 20);
    p.fillRect(QRect(at + QPoint(4, 4), d.size()), QColor(0, 0, 0, 60));  // a shadow
    p.drawPixmap(at, d);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawRect(QRect(at, d.size()).adjusted(0, 0, -1, -1));
    return shot;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quenvor"));
    qv::apply_ui_font(app);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quenvor-screenshot-symbolic DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    {
        qv::TForm_Main form;
        QPlainTextEdit* seq = form.rich_edit_seq();
        seq->setPlainText(
            QString::fromUtf8("# 式整理: x について整理する\n"
                              "y = 2*x+a;\n"
                              "x = a/(b-1)+2;\n"));
        QTextCursor c(seq->document()->findBlockByNumber(1));
        c.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
        seq->setTextCursor(c);
        form.show();
        settle();
        form.dialogs().exec = [&](QDialog& d) {
            auto& v = dynamic_cast<qv::TVinp_list&>(d);
            v.show();
            const auto x = v.CheckListBox_vin->findItems(QStringLiteral("x"), Qt::MatchExactly);
            if (!x.isEmpty()) {
                x.front()->setCheckState(Qt::Checked);
                v.CheckListBox_vin->setCurrentItem(x.front());
            }
            settle();
            ok = save(over(form, v), dir.filePath(QStringLiteral("forming.png"))) && ok;
            v.Button_ok->click();
        };
        form.Pop1_FormingClick();
    }

    {
        qv::TForm_Main form;
        form.host().set_box_presenter([](const qv::BoxRequest& r) { return r.default_answer; });
        form.rich_edit_seq()->setPlainText(
            QString::fromUtf8("# 抵抗の分圧: R1, R2 はパラメータの値 (4.7k など)\n"
                              "V = 5;  n = 0;\n"
                              "L1: vo = V*R2/(R1 + R2);   # 出力電圧\n"
                              "n = n + 1;\n"
                              "if(n < 3) goto L1;\n"
                              "L2: stop(1, \"終了\");\n"));
        form.memo_para()->setPlainText(QStringLiteral("R1 = 4.7k\nR2 = 10k"));
        form.show();
        settle();
        QSignalSpy ended(&form, &qv::TForm_Main::run_ended);
        form.ExeClick();
        ended.wait(10000);
        form.edit_seq()->setText(QStringLiteral("V*R2/(R1 + R2); R1 = 1k"));
        settle();
        ok = save(form.grab(), dir.filePath(QStringLiteral("editor.png"))) && ok;
    }
    return ok ? 0 : 1;
}
