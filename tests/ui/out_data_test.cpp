// SPDX-License-Identifier: GPL-3.0-or-later
// The output-data window from the main window's command データ: the grid and
// the statistics of a clicked column, 更新, 開く and 保存 through their
// dialogs, the refusal of 開く during a run, copying and printing the table.
#include <clocale>
#include <cmath>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "box_recorder.h"
#include "graph/plot_buffers.h"
#include "script/data_file_io.h"
#include "ui/form_main.h"
#include "ui/out_data.h"

using namespace qv;
using qv::testing::BoxRecorder;

namespace {

struct Kind {
    std::string name;
    std::vector<double> x, y;
};

// Fills the plot buffers as plot() statements would.
void fill(Engine& e, const std::string& xname, const std::vector<Kind>& kinds) {
    PlotBuffers& p = plot_buffers(e);
    std::lock_guard hold(p.lock);
    p.plt_cnt = static_cast<int>(kinds.size());
    p.plt_xname = xname;
    for (size_t k = 0; k < kinds.size(); ++k) {
        p.plt_yname[k] = kinds[k].name;
        p.plt_color[k] = static_cast<int>(k);
        p.plt_axis[k] = 0;
        p.plt_dcnt[k] = static_cast<int>(kinds[k].x.size());
        for (size_t i = 0; i < kinds[k].x.size(); ++i) {
            p.plt_x[k][i] = kinds[k].x[i];
            p.plt_y[k][i] = kinds[k].y[i];
        }
    }
}

// t against a (largest 1.25 in row 3) and b (a tie of largest values).
void fill_sample(Engine& e) {
    fill(e, "t", {{"a", {1, 2, 3}, {1, 0.5, 1.25}}, {"b", {1, 2, 3}, {2, 2, -1}}});
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// i goes 0, 1, 0, ...: never ends by itself; every turn plots a point.
const char* const plotting_loop =
    "n = 0;\n"
    "for(i = 0; i < 2; i = 1 - i){ n = n + 1; plot(n, 2*n); }\n";

}  // namespace

class OutDataTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<BoxRecorder> boxes;
    OutDataWindows* data = nullptr;
    // What the next modal dialog does; it is run instead of exec().
    std::function<int(QDialog&)> on_dialog;
    int dialogs_run = 0;

    TOut_Data* open_window() {
        form->item(cmd::Data1)->trigger();
        return data->window();
    }
    QStringList box_texts() const { return boxes->texts(false); }
    // The grid as rows of cell texts, the fixed row and column included.
    static QList<QStringList> cells(const TOut_Data* w) {
        QList<QStringList> out;
        for (int r = 0; r <= w->StringGrid1->model()->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c <= w->StringGrid1->model()->columnCount(); ++c)
                row << w->cell(c, r);
            out << row;
        }
        return out;
    }
    static QStringList stats(const TOut_Data* w) {
        return {w->Label_name->text(), w->Label_max->text(), w->Label_min->text(),
                w->Label_dcnt->text()};
    }
    // Clicks grid cell (col, row) where the user would: a value cell, a
    // header section or the row-number column.
    static void click(TOut_Data* w, int col, int row) {
        QTableView* g = w->StringGrid1;
        if (row == 0) {
            QHeaderView* h = g->horizontalHeader();
            const QPoint at(h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) / 2,
                            h->height() / 2);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
        } else if (col == 0) {
            QHeaderView* h = g->verticalHeader();
            const QPoint at(h->width() / 2,
                            h->sectionViewportPosition(row - 1) + h->sectionSize(row - 1) / 2);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
        } else {
            const QRect r = g->visualRect(g->model()->index(row - 1, col - 1));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        }
    }
    // Answers the next file dialog with filter index filter and the file path.
    void answer_file(int filter, const QString& path) {
        on_dialog = [=, this](QDialog& d) {
            auto& f = static_cast<QFileDialog&>(d);
            last_filters = f.nameFilters();
            last_suffix = f.defaultSuffix();
            f.selectNameFilter(f.nameFilters().at(filter));
            f.selectFile(path);
            return int(QDialog::Accepted);
        };
    }
    QStringList last_filters;
    QString last_suffix;

  private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void init() {
        form = std::make_unique<TForm_Main>();
        boxes = std::make_unique<BoxRecorder>(*form);
        data = form->findChild<OutDataWindows*>();
        QVERIFY(data);
        dialogs_run = 0;
        on_dialog = [](QDialog&) { return int(QDialog::Rejected); };
        data->set_dialog_runner([this](QDialog& d) {
            ++dialogs_run;
            return on_dialog(d);
        });
        form->show();
    }
    void cleanup() {
        form.reset();
        boxes.reset();
    }

    // The grid of the table model and the statistics of a clicked column;
    // nothing is ever selected or edited.
    void cells_and_statistics() {
        QVERIFY(form->item(cmd::Data1)->isEnabled());
        QVERIFY(form->button(cmd::Data1)->isEnabled());
        QCOMPARE(form->button(cmd::Data1)->toolTip(), QString("出力データ表示"));
        fill_sample(form->engine());
        TOut_Data* w = open_window();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->windowTitle(), QString("データ"));
        QCOMPARE(cells(w), (QList<QStringList>{{"", "t", "a", "b"},
                                               {"1", "1", "1", "2"},
                                               {"2", "2", "0.5", "2"},
                                               {"3", "3", "1.25", "-1"}}));
        // Plot data not drawn yet and not loaded: no statistics at first.
        QCOMPARE(stats(w), (QStringList{"", "", "", "4"}));
        QVERIFY(!(w->StringGrid1->model()->index(0, 0).flags() & Qt::ItemIsEditable));

        click(w, 2, 2);
        QCOMPARE(stats(w), (QStringList{"a", "1.2500000E+00[3]", "5.0000000E-01[2]", "4"}));
        click(w, 3, 0);  // the name cell of b; of two equal maxima the first
        QCOMPARE(stats(w), (QStringList{"b", "2.0000000E+00[1]", "-1.0000000E+00[3]", "4"}));
        click(w, 0, 3);  // the row-number column stands for the x column
        QCOMPARE(stats(w), (QStringList{"t", "3.0000000E+00[3]", "1.0000000E+00[1]", "4"}));
        click(w, 2, 1);
        const QRect first = w->StringGrid1->visualRect(w->StringGrid1->model()->index(0, 1));
        QTest::mouseDClick(w->StringGrid1->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(!w->StringGrid1->viewport()->findChild<QLineEdit*>());  // no editor
        QVERIFY(!w->StringGrid1->selectionModel()->hasSelection());
        QCOMPARE(w->Label_name->text(), QString("a"));

        // While it is open, データ only brings it to the front; closing it
        // lets the next データ build it afresh.
        QCOMPARE(open_window(), w);
        w->Exit1->trigger();
        QTRY_VERIFY(!data->window());
        QVERIFY(open_window());
    }

    // Every column is at least 7 pixels a byte of its longest cell (three
    // bytes at least) and wide enough for its text.
    void column_widths_from_the_longest_cell() {
        fill(form->engine(), "time", {{"電圧の値", {1}, {123456.789}}, {"c", {1}, {1}}});
        TOut_Data* w = open_window();
        const std::vector<int> want = column_widths(w->table());
        QCOMPARE(want, (std::vector<int>{21, 28, 70, 21}));
        const QFontMetrics fm = w->StringGrid1->fontMetrics();
        for (int c = 1; c < w->table().cols(); ++c) {
            QVERIFY(w->StringGrid1->columnWidth(c - 1) >= want[static_cast<size_t>(c)]);
            for (int r = 0; r < w->table().rows(); ++r)
                QVERIFY(w->StringGrid1->columnWidth(c - 1) > fm.horizontalAdvance(w->cell(c, r)));
        }
    }

    // 更新 refills the grid from the buffers (and the grid read() reads),
    // keeping the widths the user gave; drawn data show the x column's
    // statistics at once.
    void update_refills_from_the_buffers() {
        fill_sample(form->engine());
        TOut_Data* w = open_window();
        w->StringGrid1->setColumnWidth(0, 90);
        fill(form->engine(), "u", {{"c", {5, 6}, {7, 8}}});
        plot_buffers(form->engine()).plt_data = 1;
        plot_buffers(form->engine()).dat_fname = "<b>run</b>.csv";
        QCOMPARE(w->cell(1, 0), QString("t"));
        w->read->trigger();
        QCOMPARE(cells(w), (QList<QStringList>{{"", "u", "c"}, {"1", "5", "7"}, {"2", "6", "8"}}));
        QCOMPARE(plot_buffers(form->engine()).dat_table->cells,
                 (std::vector<std::vector<std::string>>{
                     {"", "u", "c"}, {"1", "5", "7"}, {"2", "6", "8"}}));
        QCOMPARE(w->StringGrid1->columnWidth(0), 90);
        QCOMPARE(stats(w), (QStringList{"u", "6.0000000E+00[2]", "5.0000000E+00[1]", "3"}));
        QCOMPARE(w->L_File_Name->text(), QString("<b>run</b>.csv"));
        QCOMPARE(w->L_File_Name->textFormat(), Qt::PlainText);
        QCOMPARE(w->Label_name->textFormat(), Qt::PlainText);
    }

    // 開く through its dialog: the filters choose the separator, the grid
    // shows the file's texts, the loaded kinds are red and black on the left
    // axis; a refused file and a cancelled dialog change nothing.
    void open_through_the_dialog() {
        QTemporaryDir dir;
        write_file(dir.filePath("in.csv"), "t,a,b\n1,1.0,2\n2,0.5,2\n3,1.25,-1\n");
        write_file(dir.filePath("blank.txt"), "t a\n1\t  2\n2 3\n");
        write_file(dir.filePath("bad.csv"), "t,a\n1\n");
        TOut_Data* w = open_window();

        answer_file(0, dir.filePath("in.csv"));
        w->Open1->trigger();
        QCOMPARE(last_filters, (QStringList{"CSVファイル (*.CSV *.csv)",
                                            "TXTファイル (*.TXT *.txt)", "すべてのファイル (*)"}));
        QCOMPARE(last_suffix, QString("CSV"));
        QCOMPARE(cells(w), (QList<QStringList>{{"0", "t", "a", "b"},
                                               {"1", "1", "1.0", "2"},
                                               {"2", "2", "0.5", "2"},
                                               {"3", "3", "1.25", "-1"}}));
        QCOMPARE(w->L_File_Name->text(), QString("in.csv"));
        QCOMPARE(stats(w), (QStringList{"t", "3.0000000E+00[3]", "1.0000000E+00[1]", "4"}));
        PlotSnapshot s = snapshot_plots(form->engine());
        QCOMPARE(s.kinds.size(), size_t(2));
        QCOMPARE(s.kinds[1].name, std::string("b"));
        QCOMPARE(s.kinds[0].color, 0);
        QCOMPARE(s.kinds[1].color, 1);
        QCOMPARE(s.kinds[1].axis, 0);
        QCOMPARE(s.plt_src, src_data_file);
        QVERIFY(boxes->shown.empty());  // loading does not set plt_data: no question

        // The TXT filter reads blank-separated, tabs and runs of blanks as one.
        answer_file(1, dir.filePath("blank.txt"));
        w->Open1->trigger();
        QCOMPARE(cells(w), (QList<QStringList>{{"0", "t", "a"}, {"1", "1", "2"}, {"2", "2", "3"}}));
        // All files: a .txt name is blank-separated too.
        fill_sample(form->engine());
        w->read->trigger();
        answer_file(2, dir.filePath("blank.txt"));
        w->Open1->trigger();
        QCOMPARE(w->cell(2, 2), QString("3"));
        QCOMPARE(dialogs_run, 3);

        // A field count that differs from the name line's: refused, nothing
        // changes.
        answer_file(0, dir.filePath("bad.csv"));
        w->Open1->trigger();
        QCOMPARE(box_texts(), QStringList{"不正なフォーマットです"});
        QCOMPARE(w->cell(1, 0), QString("t"));
        QCOMPARE(w->L_File_Name->text(), QString("blank.txt"));

        // With plot data held, the overwrite question comes first; Cancel
        // stops before the dialog.
        plot_buffers(form->engine()).plt_data = 1;
        boxes->answers = {Answer::Cancel};
        w->Open1->trigger();
        QCOMPARE(box_texts().last(), QString("プロットデータが上書きされます"));
        QCOMPARE(dialogs_run, 4);
        on_dialog = [](QDialog&) { return int(QDialog::Rejected); };
        w->Open1->trigger();  // OK, then a cancelled dialog
        QCOMPARE(dialogs_run, 5);
        QCOMPARE(w->cell(1, 0), QString("t"));
        QCOMPARE(snapshot_plots(form->engine()).kinds.size(), size_t(1));
    }

    // 保存 through its dialog: the table without the row numbers, LF line
    // ends, the default extension CSV; a failure is reported and keeps the
    // name shown.
    void save_through_the_dialog() {
        fill_sample(form->engine());
        TOut_Data* w = open_window();
        QTemporaryDir dir;
        answer_file(0, dir.filePath("out"));
        w->Save1->trigger();
        QCOMPARE(last_filters, (QStringList{"CSVファイル (*.CSV *.csv)", "全てのファイル (*)"}));
        QCOMPARE(file_bytes(dir.filePath("out.CSV")),
                 QByteArray("t,a,b\n1,1,2\n2,0.5,2\n3,1.25,-1\n"));
        QCOMPARE(w->L_File_Name->text(), QString("out.CSV"));

        answer_file(0, dir.filePath("no/such/dir/x.csv"));
        w->Save1->trigger();
        QCOMPARE(box_texts(),
                 QStringList{QString::fromUtf8("ファイルが開けません\n") +
                             dir.filePath("no/such/dir") + ": No such file or directory"});
        QCOMPARE(w->L_File_Name->text(), QString("out.CSV"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.CSV"});

        // The saved file loads back into the same grid.
        answer_file(0, dir.filePath("out.CSV"));
        w->Open1->trigger();
        QCOMPARE(cells(w), (QList<QStringList>{{"0", "t", "a", "b"},
                                               {"1", "1", "1", "2"},
                                               {"2", "2", "0.5", "2"},
                                               {"3", "3", "1.25", "-1"}}));
    }

    // During a run データ is disabled, 開く is refused with a message before
    // any dialog, and 更新 shows the points the worker has stored so far,
    // each whole.
    void during_a_run() {
        form->engine().settings.grf_cnt = 200000;
        plt_alloc(form->engine());
        TOut_Data* w = open_window();
        form->rich_edit_seq()->setPlainText(QString::fromUtf8(plotting_loop));
        form->ExeClick();
        QVERIFY(form->run_control().busy());
        QVERIFY(!form->item(cmd::Data1)->isEnabled());
        QVERIFY(!form->button(cmd::Data1)->isEnabled());

        w->Open1->trigger();
        QCOMPARE(box_texts(), QStringList{"実行中はデータファイルを開けません"});
        QCOMPARE(dialogs_run, 0);

        // Every refresh shows whole points only; the worker soon has stored
        // some, and goes on storing while the window looks.
        std::string torn;
        auto refresh = [&] {
            w->read->trigger();
            const OutputTable& t = w->table();
            for (int r = 1; r < t.rows(); ++r) {
                const auto& row = t.cells[static_cast<size_t>(r)];
                // Values go through the result display (five significant
                // digits by default), so n stops growing at 1.0000E5.
                const double x = std::stod(row[1]), y = std::stod(row[2]);
                if (!(x >= 1 && std::abs(y - 2 * x) <= 2e-4 * x)) torn = row[1] + " " + row[2];
            }
            return t.rows() - 1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(refresh() > 0, 10000);
        for (int turn = 0; turn < 20; ++turn)
            refresh();
        QVERIFY2(torn.empty(), torn.c_str());
        QVERIFY(form->run_control().busy());
        form->Exe_CancelClick();
        QTRY_VERIFY_WITH_TIMEOUT(!form->run_control().busy(), 10000);
        QTRY_VERIFY(form->item(cmd::Data1)->isEnabled());
    }

    // The cells copied as tab-separated text, the row numbers left out.
    void copy_to_the_clipboard() {
        fill_sample(form->engine());
        TOut_Data* w = open_window();
        QGuiApplication::clipboard()->clear();
        w->Copy1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("t\ta\tb\n1\t1\t2\n2\t0.5\t2\n3\t1.25\t-1\n"));
        QCOMPARE(w->Copy1->shortcut(), QKeySequence(QKeySequence::Copy));
    }

    // 印刷 prints the table once its dialog is confirmed, on as many pages as
    // its rows need; a cancelled dialog prints nothing.
    void print_the_table() {
        std::vector<double> x, y;
        for (int i = 0; i < 100; ++i) {
            x.push_back(i);
            y.push_back(i * 0.5);
        }
        fill(form->engine(), "i", {{"half", x, y}});
        TOut_Data* w = open_window();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("t.pdf");
        int answer = QDialog::Rejected;
        on_dialog = [&](QDialog& d) {
            QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            printer->setPageSize(QPageSize(QPageSize::A6));
            return answer;
        };
        w->Print2->trigger();
        QVERIFY(!QFileInfo::exists(pdf));
        answer = QDialog::Accepted;
        w->Print2->trigger();
        const QByteArray bytes = file_bytes(pdf);
        const qsizetype pages = QString::fromLatin1(bytes).count(
            QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        QCOMPARE(dialogs_run, 2);
    }
};

QTEST_MAIN(OutDataTest)
#include "out_data_test.moc"
