// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog 設定: its controls, the limits of its fields, what is
// stored at once and what only by OK, the path field, and its use from the
// main window.
#include <clocale>
#include <filesystem>
#include <memory>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "box_recorder.h"
#include "graph/plot_buffers.h"
#include "ui/fit_caption.h"
#include "ui/form_main.h"
#include "ui/qv_setting.h"

using qv::Answer;
using qv::TForm_Main;
using qv::TQV_Set;
using qv::testing::BoxRecorder;

Q_DECLARE_METATYPE(qv::Answer)

class SettingsDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<BoxRecorder> boxes;
    qv::Dialogs dialogs;
    std::deque<QString> files;
    std::unique_ptr<TQV_Set> dlg;

    qv::Settings& settings() { return form->engine().settings; }
    template <class W>
    W* find(const char* name) {
        W* w = dlg->findChild<W*>(QString::fromLatin1(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }
    void open() {
        dlg = std::make_unique<TQV_Set>(form->engine(), dialogs, form.get());
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    }
    // Types a value into a number field and presses Enter; true when it was
    // accepted (no box).
    bool enter(const char* field, const QString& text) {
        const size_t before = boxes->shown.size();
        edit(field)->setText(text);
        QTest::keyClick(edit(field), Qt::Key_Return);
        return boxes->shown.size() == before;
    }
    void ok() { QTest::mouseClick(find<QPushButton>("Button_ok"), Qt::LeftButton); }

  private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void init() {
        form = std::make_unique<TForm_Main>();
        boxes = std::make_unique<BoxRecorder>(*form);
        files.clear();
        dialogs = qv::Dialogs{};
        dialogs.file = [this](const qv::FileRequest&) {
            if (files.empty()) return QString();
            QString f = files.front();
            files.pop_front();
            return f;
        };
        open();
    }
    void cleanup() {
        dlg.reset();
        form.reset();
        boxes.reset();
    }

    void shows_every_setting() {
        QCOMPARE(dlg->windowTitle(), QString("設定"));
        const std::pair<const char*, const char*> numbers[] = {
            {"Edit_digit", "5"},      {"Edit_rd_buf", "300"},  {"Edit_sol_siz", "128"},
            {"Edit_pn_buf", "17"},    {"Edit_grf_cnt", "100"}, {"Edit_redfnc_bf", "100"},
            {"Edit_algbf_lng", "32"}, {"Edit_plt_siz", "4"},   {"Edit_pbf_siz", "100"}};
        for (auto [name, value] : numbers)
            QCOMPARE(edit(name)->text(), QString(value));
        for (const char* on : {"RB_exponent", "RB_append", "RB_respct", "RB_conf", "RB_plt_init"})
            QVERIFY2(find<QRadioButton>(on)->isChecked(), on);
        for (const char* off :
             {"RB_integer", "RB_int_delimit", "RB_ovwrite", "RB_after", "RB_noconf", "RB_plt_add"})
            QVERIFY2(!find<QRadioButton>(off)->isChecked(), off);
        QVERIFY(find<QCheckBox>("CB_dgt_auto")->isChecked());
        QCOMPARE(edit("Edit_path")->text(), QString::fromStdString(settings().path));
        QCOMPARE(find<QLabel>("Label11")->text(), QString("最大パラメータ個数"));
        QCOMPARE(find<QPushButton>("Button_ok")->text(), QString("ＯＫ"));
        QCOMPARE(find<QPushButton>("Button_can")->text(), QString("キャンセル"));
        // The batch size matters only for 計算後一括.
        QVERIFY(!find<QLabel>("Label11")->isEnabled());
        QVERIFY(!edit("Edit_pbf_siz")->isEnabled());
        QVERIFY(dlg->minimumWidth() >= qv::caption_width(dlg->windowTitle()));
    }

    void enter_checks_a_field_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        const struct {
            const char* field;
            const char* text;
            bool accepted;
        } cases[] = {
            {"Edit_sol_siz", "207", false},
            {"Edit_sol_siz", "206", true},
            {"Edit_sol_siz", "20", true},
            {"Edit_sol_siz", "19", false},
            {"Edit_digit", "1", false},
            {"Edit_digit", "2", true},
            {"Edit_digit", "16", true},
            {"Edit_digit", "17", false},
            {"Edit_digit", "99", false},
            {"Edit_digit", "abc", false},
            {"Edit_digit", "", false},
            {"Edit_digit", "5.5", false},
            {"Edit_rd_buf", "39", false},
            {"Edit_rd_buf", "40", true},
            {"Edit_pn_buf", "15", false},
            {"Edit_pn_buf", "16", true},
            {"Edit_grf_cnt", "99", false},
            {"Edit_grf_cnt", "100", true},
            {"Edit_redfnc_bf", "59", false},
            {"Edit_redfnc_bf", "60", true},
            {"Edit_algbf_lng", "31", false},
            {"Edit_algbf_lng", "32", true},
            {"Edit_pbf_siz", "99", false},
            {"Edit_pbf_siz", "100", true},
            {"Edit_plt_siz", "3", false},
            {"Edit_plt_siz", "4", true},
            {"Edit_rd_buf", "99999999999", false},
            {"Edit_plt_siz", "32", true},
            {"Edit_plt_siz", "33", false},
            {"Edit_grf_cnt", "1000000", true},
            {"Edit_grf_cnt", "1000001", false},
        };
        for (const auto& c : cases)
            QTest::addRow("%s %s", c.field, c.text) << c.field << c.text << c.accepted;
    }
    void enter_checks_a_field() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const qv::Settings before = settings();
        QCOMPARE(enter(field.toLatin1().constData(), text), accepted);
        if (!accepted) {
            QCOMPARE(QString::fromStdString(boxes->shown.back().request.text),
                     QString("不正な数値です"));
            QCOMPARE(QString::fromStdString(boxes->shown.back().request.caption),
                     QString("ＱＶエラーメッセージ"));
        }
        // Enter only checks: the value waits for OK, the dialog stays.
        QCOMPARE(settings().digit, before.digit);
        QCOMPARE(settings().sol_siz, before.sol_siz);
        QVERIFY(dlg->isVisible());
    }

    void ok_takes_the_fields() {
        edit("Edit_digit")->setText("16");
        edit("Edit_sol_siz")->setText("206");
        edit("Edit_grf_cnt")->setText("250");
        edit("Edit_plt_siz")->setText("6");
        ok();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(settings().digit, 16);
        QCOMPARE(settings().sol_siz, 206);
        const qv::PlotBuffers& p = qv::plot_buffers(form->engine());
        QCOMPARE(p.kinds(), 6);
        QCOMPARE(p.points(), 250);

        // 16 digits behave as 14.
        form->edit_seq()->setText("2/3");
        form->CalcClick();
        QCOMPARE(form->edit_val()->text(), QString("6.6666666666667E-1"));
    }

    // One field OK refuses: nothing at all is applied, the plot buffers stay
    // and the dialog stays open.
    void ok_refuses_a_field_and_applies_nothing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("sol_siz 207") << "Edit_sol_siz"
                                     << "207";
        QTest::newRow("digit not a number") << "Edit_digit"
                                            << "x";
        QTest::newRow("grf_cnt beyond its limit") << "Edit_grf_cnt"
                                                  << "1000001";
        QTest::newRow("plt_siz beyond its limit") << "Edit_plt_siz"
                                                  << "33";
    }
    void ok_refuses_a_field_and_applies_nothing() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        const qv::PlotBuffers* plots = &qv::plot_buffers(form->engine());
        edit("Edit_digit")->setText("9");
        edit("Edit_rd_buf")->setText("500");
        edit("Edit_plt_siz")->setText("8");
        edit(field.toLatin1().constData())->setText(text);
        ok();
        QCOMPARE(QString::fromStdString(boxes->shown.back().request.text),
                 QString("不正な数値です"));
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->result(), 0);
        QCOMPARE(settings().digit, 5);
        QCOMPARE(settings().rd_buf, 300);
        QCOMPARE(settings().plt_siz, 4);
        QCOMPARE(&qv::plot_buffers(form->engine()), plots);
    }

    void buttons_store_at_once() {
        find<QRadioButton>("RB_after")->click();
        QCOMPARE(settings().after, 1);
        QVERIFY(edit("Edit_pbf_siz")->isEnabled());
        QVERIFY(find<QLabel>("Label11")->isEnabled());
        find<QRadioButton>("RB_integer")->click();
        find<QRadioButton>("RB_ovwrite")->click();
        find<QRadioButton>("RB_noconf")->click();
        find<QRadioButton>("RB_plt_add")->click();
        find<QCheckBox>("CB_dgt_auto")->click();
        edit("Edit_digit")->setText("9");
        QTest::mouseClick(find<QPushButton>("Button_can"), Qt::LeftButton);
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        // Cancel keeps what the buttons stored, and only that.
        QCOMPARE(settings().after, 1);
        QCOMPARE(settings().disp_form, qv::DispForm::integer);
        QCOMPARE(settings().ovwrite, 1);
        QCOMPARE(settings().conf, 0);
        QCOMPARE(settings().plt_add, 1);
        QCOMPARE(settings().dgt_auto, 0);
        QCOMPARE(settings().digit, 5);
        QVERIFY(!find<QRadioButton>("RB_conf")->isChecked());
    }

    void plot_data_keep_their_buffers() {
        dlg.reset();
        qv::PlotBuffers& p = qv::plot_buffers(form->engine());
        p.plt_data = 1;
        p.plt_cnt = 1;
        p.plt_dcnt[0] = 3;
        open();
        QVERIFY(!edit("Edit_grf_cnt")->isEnabled());
        QVERIFY(!edit("Edit_plt_siz")->isEnabled());
        edit("Edit_grf_cnt")->setText("500");
        edit("Edit_digit")->setText("8");
        ok();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(settings().digit, 8);
        QCOMPARE(settings().grf_cnt, 100);
        QCOMPARE(&qv::plot_buffers(form->engine()), &p);
        QCOMPARE(p.plt_dcnt[0], 3);
    }

    void path_is_taken_by_enter_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("No") << Answer::No;
        QTest::newRow("Yes") << Answer::Yes;
    }
    void path_is_taken_by_enter() {
        QFETCH(Answer, answer);
        QTemporaryDir tmp;
        const QString made = tmp.filePath("a/b/c");
        const std::string before = settings().path;
        boxes->answers.push_back(answer);
        edit("Edit_path")->setText("  " + made + " ");
        QTest::keyClick(edit("Edit_path"), Qt::Key_Return);
        QCOMPARE(boxes->shown.size(), size_t{1});
        QCOMPARE(QString::fromStdString(boxes->shown[0].request.caption),
                 QString("ディレクトリーが存在しません"));
        QCOMPARE(QString::fromStdString(boxes->shown[0].request.text), QString("作成しますか ？"));
        QCOMPARE(boxes->shown[0].request.buttons, qv::Buttons::YesNo);
        if (answer == Answer::Yes) {
            QVERIFY(QFileInfo(made).isDir());
            QCOMPARE(settings().path, made.toStdString());
        } else {
            QVERIFY(!QFileInfo::exists(made));
            QCOMPARE(settings().path, before);
        }
        QVERIFY(dlg->isVisible());  // Enter is not OK
    }

    void a_directory_that_cannot_be_made_is_reported() {
        QTemporaryDir tmp;
        QFile file(tmp.filePath("plain"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const std::string before = settings().path;
        boxes->answers.push_back(Answer::Yes);
        edit("Edit_path")->setText(tmp.filePath("plain/sub"));
        QTest::keyClick(edit("Edit_path"), Qt::Key_Return);
        QCOMPARE(boxes->shown.size(), size_t{2});
        QCOMPARE(QString::fromStdString(boxes->shown[1].request.text),
                 QString("ディレクトリーを作成できません"));
        QCOMPARE(settings().path, before);
    }

    void double_click_chooses_the_directory_of_a_file() {
        QTemporaryDir tmp;
        const QString cwd = QDir::currentPath();
        files.push_back(tmp.filePath("some.SEQ"));
        QTest::mouseDClick(edit("Edit_path"), Qt::LeftButton);
        QCOMPARE(settings().path, tmp.path().toStdString());
        QCOMPARE(edit("Edit_path")->text(), tmp.path());
        QCOMPARE(QDir::currentPath(), cwd);
        // A cancelled dialog changes nothing.
        QTest::mouseDClick(edit("Edit_path"), Qt::LeftButton);
        QCOMPARE(settings().path, tmp.path().toStdString());
    }

    // From the main window: after the dialog the last result is shown in the
    // display form chosen.
    void from_the_main_window() {
        dlg.reset();
        form->edit_seq()->setText("2/3");
        form->CalcClick();
        QCOMPARE(form->edit_val()->text(), QString("6.6667E-1"));
        bool shown = false;
        form->dialogs().exec = [&](QDialog& d) {
            shown = true;
            QCOMPARE(d.windowTitle(), QString("設定"));
            QTest::mouseClick(d.findChild<QRadioButton*>("RB_integer"), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton*>("Button_ok"), Qt::LeftButton);
        };
        QTest::mouseClick(form->button(qv::cmd::Setting), Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(form->edit_val()->text(), QString("0.66666666666667"));
    }
};

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
