// SPDX-License-Identifier: GPL-3.0-or-later
// How the program looks: Qt's own texts in Japanese, boxes as wide as their
// caption, toolbar icons that show when a run has disabled them.
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "graph/plot_buffers.h"
#include "ui/fit_caption.h"
#include "ui/form_main.h"
#include "ui/gaxis_set.h"
#include "ui/para_sort.h"
#include "ui/pcolor.h"
#include "ui/qt_host.h"
#include "ui/qv_setting.h"
#include "ui/tool_icon.h"
#include "ui/translations.h"

namespace {

// The mean of a pixmap's visible pixels: colour saturation and opacity.
struct Look {
    double alpha = 0;
    double chroma = 0;
};

Look look_of(const QImage& img) {
    Look l;
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qAlpha(p) == 0) continue;
            ++n;
            l.alpha += qAlpha(p);
            l.chroma +=
                std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
        }
    }
    if (n) {
        l.alpha /= n;
        l.chroma /= n;
    }
    return l;
}

}  // namespace

class LookTest : public QObject {
    Q_OBJECT

  private slots:
    // The print dialog's options, Japanese where Qt's catalogue has no word.
    void print_dialog_is_japanese() {
        QVERIFY(qv::install_qt_translations(*QCoreApplication::instance()));
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        QPrintDialog dialog(&printer);
        QStringList texts;
        for (const QComboBox* c : dialog.findChildren<QComboBox*>()) {
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        }
        for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
            texts << b->text();
        for (const QLabel* l : dialog.findChildren<QLabel*>())
            texts << l->text();
        for (const QGroupBox* g : dialog.findChildren<QGroupBox*>())
            texts << g->title();
        const QString all = texts.join('|');
        for (const char* ja :
             {"長辺綴じ", "短辺綴じ", "オフ", "ページ指定", "両面印刷", "印刷範囲"})
            QVERIFY2(all.contains(QString::fromUtf8(ja)), qPrintable(all));
        for (const char* en : {"Long side binding", "Double Sided Printing", "|Pages|", "|Off|"})
            QVERIFY2(!('|' + all + '|').contains(QString::fromUtf8(en)), qPrintable(all));
    }

    void qt_texts_are_japanese() {
        QVERIFY(qv::install_qt_translations(*QCoreApplication::instance()));
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString("キャンセル"));

        // The edit areas' own context menu.
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        QVERIFY2(texts.join(' ').contains(QString("貼り付け")), qPrintable(texts.join(' ')));
    }

    void boxes_show_their_whole_caption_data() {
        QTest::addColumn<QString>("caption");
        for (const char* c :
             {"ＱＶエラーメッセージ", "ステータス", "ファイルがセーブされていません",
              "パラメータがセーブされていません", "ディレクトリーが存在しません"})
            QTest::newRow(c) << QString::fromUtf8(c);
    }
    void boxes_show_their_whole_caption() {
        QFETCH(QString, caption);
        qv::BoxRequest r;
        r.text = "OK";
        r.caption = caption.toStdString();
        auto box = qv::make_message_box(r, nullptr);
        box->show();
        const int need = QFontMetrics(QApplication::font()).horizontalAdvance(caption);
        QVERIFY2(box->width() >= need + 100, qPrintable(QString::number(box->width())));
        QVERIFY(box->width() >= qv::caption_width(caption));
    }

    // The program's dialogs are as wide as their caption too.
    void dialogs_show_their_whole_caption() {
        qv::TForm_Main form;
        qv::Dialogs none;
        qv::TQV_Set settings(form.engine(), none);
        qv::TPara_sort sort(form.engine());
        qv::AxisSettings axes;
        const qv::PlotSnapshot plots = qv::snapshot_plots(form.engine());
        qv::TGAxis_Set axis(axes, plots, nullptr, form.host());
        qv::ClickExchange clk;
        qv::TPColor colour(clk, form.host());
        for (QDialog* d : std::initializer_list<QDialog*>{&settings, &sort, &axis, &colour}) {
            d->show();
            QVERIFY2(d->width() >= qv::caption_width(d->windowTitle()),
                     qPrintable(d->windowTitle()));
        }
    }

    // A dialog made as small as the window manager allows still shows every
    // label and button whole: its caption's width must not replace the
    // minimum its layout needs.
    void small_dialogs_keep_their_texts_whole() {
        qv::TForm_Main form;
        qv::Dialogs none;
        qv::TQV_Set settings(form.engine(), none);
        qv::TPara_sort sort(form.engine());
        qv::AxisSettings axes;
        const qv::PlotSnapshot plots = qv::snapshot_plots(form.engine());
        qv::TGAxis_Set axis(axes, plots, nullptr, form.host());
        qv::ClickExchange clk;
        qv::TPColor colour(clk, form.host());
        for (QDialog* d : std::initializer_list<QDialog*>{&settings, &sort, &axis, &colour}) {
            d->show();
            d->resize(60, 60);
            QApplication::processEvents();
            for (QWidget* w : d->findChildren<QWidget*>()) {
                if (!w->isVisible()) continue;
                if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
                QVERIFY2(w->width() >= w->minimumSizeHint().width(),
                         qPrintable(d->windowTitle() + ": " + w->objectName() + " " +
                                    QString::number(w->width())));
            }
        }
    }

    // Every toolbar icon is grey and faint when its button is disabled, so a
    // run's lock is visible whatever the style does.
    void disabled_icons_are_visible() {
        qv::TForm_Main form;
        form.show();
        form.commands().set_running(true);
        int locked = 0;
        for (QToolButton* b : form.tool_bar()->findChildren<QToolButton*>()) {
            if (!b->objectName().startsWith("TB_")) continue;
            const QIcon icon = b->icon();
            const Look on = look_of(icon.pixmap(16, 16, QIcon::Normal).toImage());
            const Look off = look_of(icon.pixmap(16, 16, QIcon::Disabled).toImage());
            QVERIFY2(on.alpha > 0, qPrintable(b->objectName()));
            QVERIFY2(off.alpha > 0 && off.alpha < on.alpha * 0.6, qPrintable(b->objectName()));
            QVERIFY2(off.chroma < 1.0, qPrintable(b->objectName()));
            if (!b->isEnabled()) ++locked;
        }
        QVERIFY(locked >= 20);
        QImage red(4, 4, QImage::Format_ARGB32);
        red.fill(qRgba(255, 0, 0, 255));
        const QImage grey = qv::disabled_image(red);
        QCOMPARE(qRed(grey.pixel(0, 0)), qGreen(grey.pixel(0, 0)));
        QVERIFY(qAlpha(grey.pixel(0, 0)) < 128);
    }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
