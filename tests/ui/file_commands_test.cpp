// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's file and area commands end to end: every question
// answered both ways, file dialogs answered by the test, printing to a PDF.
#include <clocale>
#include <deque>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "box_recorder.h"
#include "graph/plot_buffers.h"
#include "script/seq_file.h"
#include "ui/form_main.h"

using qv::Answer;
using qv::Buttons;
using qv::FileRequest;
using qv::TForm_Main;
using qv::testing::BoxRecorder;
namespace cmd = qv::cmd;

Q_DECLARE_METATYPE(qv::Answer)

namespace {

QByteArray slurp(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void spit(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A saved expression-data file: code page 932 "式" is 0x8E 0xAE.
const QByteArray sample_seq =
    "# \x8e\xae\r\n"
    "x = 2*r;\r\n"
    "---END-OF-SEQ---\r\n"
    "r = 3\r\n"
    "---END-OF-PARA---\r\n"
    "1\r\n0\r\n1\r\n7\r\n300\r\n128\r\n17\r\n100\r\n100\r\n100\r\n32\r\n"
    "/tmp\r\n";

}  // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<QTemporaryDir> dir;
    std::deque<QString> files;  // the file dialogs' answers; none left: cancelled
    std::vector<FileRequest> asked;

    QString at(const char* name) const { return dir->filePath(QString::fromUtf8(name)); }
    QString seq() const { return form->rich_edit_seq()->toPlainText(); }
    QString memo() const { return form->memo_para()->toPlainText(); }
    QStringList box_texts() const { return boxes->texts(true); }
    // Typed as the user would (an edit: the area becomes modified).
    void type_seq(const char* text) {
        form->rich_edit_seq()->moveCursor(QTextCursor::End);
        form->rich_edit_seq()->insertPlainText(QString::fromUtf8(text));
    }
    void type_para(const char* text) {
        form->memo_para()->moveCursor(QTextCursor::End);
        form->memo_para()->insertPlainText(QString::fromUtf8(text));
    }
    void modify(bool seq_area, bool para_area) {
        if (seq_area) type_seq("y = 1;");
        if (para_area) type_para("q = 5");
    }
    void run_command(int c) { form->item(c)->trigger(); }

  private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        form = std::make_unique<TForm_Main>();
        // The folder of sample_seq: reading it changes no setting write() uses.
        form->engine().settings.path = "/tmp";
        boxes = std::make_unique<BoxRecorder>(*form);
        files.clear();
        asked.clear();
        form->dialogs().file = [this](const FileRequest& r) {
            asked.push_back(r);
            if (files.empty()) return QString();
            QString f = files.front();
            files.pop_front();
            return f;
        };
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() {
        form.reset();
        boxes.reset();
        dir.reset();
    }

    void read_expression_data() {
        spit(at("sample.SEQ"), sample_seq);
        form->edit_seq()->setText("1+1");
        form->CalcClick();
        files.push_back(at("sample.SEQ"));
        run_command(cmd::Read_Seq);

        QCOMPARE(asked.size(), size_t{1});
        QCOMPARE(asked[0].kind, FileRequest::Open);
        QVERIFY(asked[0].filter.startsWith(QString::fromUtf8("式ファイル (*.SEQ")));
        QCOMPARE(asked[0].default_suffix, QString("SEQ"));
        QVERIFY(boxes->shown.empty());
        QCOMPARE(seq(), QString::fromUtf8("# 式\nx = 2*r;"));
        QCOMPARE(memo(), QString("r=3"));
        const qv::Settings& s = form->engine().settings;
        QCOMPARE(s.disp_form, qv::DispForm::integer);
        QCOMPARE(s.after, 1);
        QCOMPARE(s.digit, 7);
        QCOMPARE(s.path, std::string("/tmp"));
        QCOMPARE(form->l_file_name()->text(), QString("sample.SEQ"));
        QVERIFY(form->edit_seq()->text().isEmpty());
        QVERIFY(form->edit_val()->text().isEmpty());
        QVERIFY(!form->rich_edit_seq()->document()->isModified());
        QVERIFY(!form->engine().params.modified());
        QCOMPARE(form->current_file(), at("sample.SEQ"));

        // The next dialog starts with that file; a cancel changes nothing.
        run_command(cmd::Read_Seq);
        QCOMPARE(asked.back().start, at("sample.SEQ"));
        QCOMPARE(seq(), QString::fromUtf8("# 式\nx = 2*r;"));

        // A file that cannot be read.
        files.push_back(at("missing.SEQ"));
        run_command(cmd::Read_Seq);
        QCOMPARE(box_texts(), QStringList{"ファイルが開けません: 読込みエラー"});
        QCOMPARE(seq(), QString::fromUtf8("# 式\nx = 2*r;"));
    }

    // Reading expression data replaces both areas: it asks when either holds
    // edits, and Cancel keeps them.
    void read_asks_before_edits_are_lost_data() {
        QTest::addColumn<bool>("seq_area");
        QTest::addColumn<bool>("para_area");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("caption");
        const QString seq_cap = QString::fromUtf8("ファイルがセーブされていません");
        const QString para_cap = QString::fromUtf8("パラメータがセーブされていません");
        QTest::newRow("expression data, Cancel") << true << false << Answer::Cancel << seq_cap;
        QTest::newRow("expression data, OK") << true << false << Answer::Ok << seq_cap;
        QTest::newRow("parameters, Cancel") << false << true << Answer::Cancel << para_cap;
        QTest::newRow("parameters, OK") << false << true << Answer::Ok << para_cap;
        QTest::newRow("both, OK") << true << true << Answer::Ok << seq_cap;
        QTest::newRow("nothing edited") << false << false << Answer::Ok << QString();
    }
    void read_asks_before_edits_are_lost() {
        QFETCH(bool, seq_area);
        QFETCH(bool, para_area);
        QFETCH(Answer, answer);
        QFETCH(QString, caption);
        spit(at("sample.SEQ"), sample_seq);
        modify(seq_area, para_area);
        const QString seq_before = seq(), memo_before = memo();
        boxes->answers.push_back(answer);
        files.push_back(at("sample.SEQ"));
        run_command(cmd::Read_Seq);
        if (caption.isEmpty()) {
            QVERIFY(boxes->shown.empty());
        } else {
            QCOMPARE(box_texts(),
                     QStringList{caption + QString::fromUtf8(": 編集を破棄しますか？")});
            QCOMPARE(boxes->shown[0].request.buttons, Buttons::OkCancel);
            QCOMPARE(boxes->shown[0].request.default_answer, Answer::Cancel);
        }
        if (answer == Answer::Cancel) {
            QVERIFY(asked.empty());  // no dialog after Cancel
            QCOMPARE(seq(), seq_before);
            QCOMPARE(memo(), memo_before);
        } else {
            QCOMPARE(memo(), QString("r=3"));
        }
    }

    void save_and_read_back() {
        type_seq("# 式 data\nx = r*2;\n");
        type_para("r = 4");
        qv::Settings& s = form->engine().settings;
        s.disp_form = qv::DispForm::delimited;
        s.digit = 9;
        s.sol_siz = 150;
        s.path = dir->path().toStdString();
        files.push_back(at("out.SEQ"));
        run_command(cmd::Save_Seq);
        QVERIFY(boxes->shown.empty());  // a new file: no question
        QCOMPARE(asked[0].kind, FileRequest::Save);
        QCOMPARE(form->l_file_name()->text(), QString("out.SEQ"));
        QVERIFY(!form->rich_edit_seq()->document()->isModified());
        QVERIFY(slurp(at("out.SEQ")).contains("---END-OF-SEQ---\r\nr = 4\r\n---END-OF-PARA---"));

        TForm_Main back;
        BoxRecorder back_boxes(back);
        back.engine().settings.path = "/elsewhere";
        back_boxes.answers.push_back(Answer::Yes);  // the file's folder is taken
        QVERIFY(back.load_seq_file(at("out.SEQ")));
        QCOMPARE(back_boxes.shown.size(), size_t{1});
        QCOMPARE(back.rich_edit_seq()->toPlainText(), seq());
        QCOMPARE(back.memo_para()->toPlainText(), QString("r=4"));  // without blanks
        QCOMPARE(back.engine().settings.disp_form, qv::DispForm::delimited);
        QCOMPARE(back.engine().settings.digit, 9);
        QCOMPARE(back.engine().settings.sol_siz, 150);
        QCOMPARE(back.engine().settings.path, s.path);
    }

    void save_over_an_existing_file_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Cancel keeps the file") << Answer::Cancel;
        QTest::newRow("OK replaces it") << Answer::Ok;
    }
    void save_over_an_existing_file() {
        QFETCH(Answer, answer);
        spit(at("old.SEQ"), "old\r\n");
        type_seq("new;");
        boxes->answers.push_back(answer);
        files.push_back(at("old.SEQ"));
        run_command(cmd::Save_Seq);
        QCOMPARE(box_texts(), QStringList{"ファイルが存在します: 上書きしますか？"});
        if (answer == Answer::Cancel) {
            QCOMPARE(slurp(at("old.SEQ")), QByteArray("old\r\n"));
            QVERIFY(form->current_file().isEmpty());
        } else {
            QVERIFY(slurp(at("old.SEQ")).startsWith("new;\r\n---END-OF-SEQ---\r\n"));
            QCOMPARE(form->current_file(), at("old.SEQ"));
        }
    }

    // Overwrite-save without a current file asks first; a cancel at either
    // step writes nothing and reports nothing.
    void overwrite_save_without_a_current_file() {
        type_seq("a;");
        boxes->answers.push_back(Answer::Cancel);
        run_command(cmd::Save_ovr);
        QCOMPARE(box_texts(), QStringList{"ファイルが存在しません: 作成しますか？"});
        QVERIFY(asked.empty());

        boxes->shown.clear();
        boxes->answers.push_back(Answer::Ok);
        run_command(cmd::Save_ovr);  // the dialog is cancelled
        QCOMPARE(box_texts(), QStringList{"ファイルが存在しません: 作成しますか？"});
        QCOMPARE(asked.size(), size_t{1});
        QVERIFY(QDir(dir->path()).entryList(QDir::Files).isEmpty());

        boxes->shown.clear();
        boxes->answers.push_back(Answer::Ok);
        files.push_back(at("made.SEQ"));
        QTest::mouseClick(form->button(cmd::Save_ovr), Qt::LeftButton);
        QVERIFY(slurp(at("made.SEQ")).startsWith("a;\r\n---END-OF-SEQ---"));

        // Now there is a current file: written again without a word.
        boxes->shown.clear();
        type_seq("\nb;");
        run_command(cmd::Save_ovr);
        QVERIFY(boxes->shown.empty());
        QVERIFY(slurp(at("made.SEQ")).startsWith("a;\r\nb;\r\n---END-OF-SEQ---"));
    }

    void failed_save_is_reported() {
        type_seq("a;");
        files.push_back(at("no/such/dir/x.SEQ"));
        run_command(cmd::Save_Seq);
        QCOMPARE(box_texts(), QStringList{QString::fromUtf8("ＱＶエラー: ファイルが開けません\n") +
                                          at("no/such/dir") + ": No such file or directory"});
        QVERIFY(form->rich_edit_seq()->document()->isModified());
        QVERIFY(form->l_file_name()->text().isEmpty());

        // A read-only file is refused with its reason and keeps its contents.
        boxes->shown.clear();
        spit(at("ro.SEQ"), "old\r\n");
        QFile::setPermissions(at("ro.SEQ"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        boxes->answers.push_back(Answer::Ok);  // replace the existing file
        files.push_back(at("ro.SEQ"));
        run_command(cmd::Save_Seq);
        QCOMPARE(box_texts(),
                 (QStringList{QString::fromUtf8("ファイルが存在します: 上書きしますか？"),
                              QString::fromUtf8("ＱＶエラー: ファイルに書込めません\n") +
                                  at("ro.SEQ") + ": Permission denied"}));
        QCOMPARE(slurp(at("ro.SEQ")), QByteArray("old\r\n"));
        QVERIFY(form->rich_edit_seq()->document()->isModified());
    }

    // A file from elsewhere that names another folder, or asks write() to
    // empty its files: one question when it is read, No keeps the settings.
    void file_settings_are_asked_about_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Yes takes them") << Answer::Yes;
        QTest::newRow("No keeps them") << Answer::No;
    }
    void file_settings_are_asked_about() {
        QFETCH(Answer, answer);
        QByteArray bytes = sample_seq;
        bytes.replace("\r\n1\r\n0\r\n1\r\n7", "\r\n1\r\n1\r\n1\r\n7");  // ovwrite 1
        bytes.replace("/tmp\r\n", "/home/someone\r\n");
        spit(at("given.SEQ"), bytes);
        form->engine().settings.ovwrite = 0;
        boxes->answers.push_back(answer);
        files.push_back(at("given.SEQ"));
        run_command(cmd::Read_Seq);
        QCOMPARE(box_texts(), QStringList{QString::fromUtf8(
                                  "ファイルの設定: ファイルの設定が現在の設定と異なります\n"
                                  "パス名：/tmp → /home/someone\nwrite の書込み：追加 → 上書き\n"
                                  "ファイルの設定を使いますか？")});
        QCOMPARE(boxes->shown[0].request.buttons, Buttons::YesNo);
        QCOMPARE(boxes->shown[0].request.default_answer, Answer::No);
        const qv::Settings& s = form->engine().settings;
        const bool taken = answer == Answer::Yes;
        QCOMPARE(s.path, std::string(taken ? "/home/someone" : "/tmp"));
        QCOMPARE(s.ovwrite, taken ? 1 : 0);
        QCOMPARE(s.digit, 7);  // the rest is the file's either way
        QCOMPARE(seq(), QString::fromUtf8("# 式\nx = 2*r;"));
    }

    // A character code page 932 lacks: asked before the file is saved in
    // UTF-8, once for that file; half-width kana stay code page 932.
    void encodings_on_save() {
        type_seq("# 😀");
        boxes->answers.push_back(Answer::No);
        files.push_back(at("u.SEQ"));
        run_command(cmd::Save_Seq);
        QCOMPARE(boxes->shown.size(), size_t{1});
        QCOMPARE(QString::fromStdString(boxes->shown[0].request.caption),
                 QString::fromUtf8("文字コードの確認"));
        QVERIFY(!QFile::exists(at("u.SEQ")));
        QVERIFY(form->rich_edit_seq()->document()->isModified());

        boxes->shown.clear();
        boxes->answers.push_back(Answer::Yes);
        files.push_back(at("u.SEQ"));
        run_command(cmd::Save_Seq);
        QCOMPARE(boxes->shown.size(), size_t{1});
        QVERIFY(slurp(at("u.SEQ")).startsWith("\xEF\xBB\xBF# \xF0\x9F\x98\x80\r\n"));
        boxes->shown.clear();
        type_seq("\n# more");
        run_command(cmd::Save_ovr);
        QVERIFY(boxes->shown.empty());  // agreed for this file
        QVERIFY(slurp(at("u.SEQ")).startsWith("\xEF\xBB\xBF# \xF0\x9F\x98\x80\r\n# more\r\n"));

        // ﾃｽﾄｱ in code page 932 is valid UTF-8 as well; read as what it is.
        const QByteArray kana = "; \xC3\xBD\xC4\xB1\r\n";
        spit(at("k.SEQ"), kana);
        files.push_back(at("k.SEQ"));
        boxes->shown.clear();
        boxes->answers = {Answer::Ok};  // the edits are dropped
        run_command(cmd::Read_Seq);
        QCOMPARE(seq(), QString::fromUtf8("; ﾃｽﾄｱ"));
        run_command(cmd::Save_ovr);
        QVERIFY(slurp(at("k.SEQ")).startsWith(kana));
    }

    void parameter_files() {
        type_para("a = 1\nb = 2");
        files.push_back(at("p.PAR"));
        run_command(cmd::Save_Para);
        QCOMPARE(asked[0].default_suffix, QString("PAR"));
        QVERIFY(asked[0].filter.startsWith(QString::fromUtf8("パラメータファイル (*.PAR")));
        QCOMPARE(slurp(at("p.PAR")), QByteArray("a = 1\r\nb = 2\r\n"));
        QCOMPARE(form->l_pf_name()->text(), QString("p.PAR"));
        QVERIFY(!form->engine().params.modified());

        // Reading replaces the area; with edits it asks first.
        spit(at("q.PAR"), "c = 3\r\nd = 4\r\n");
        type_para("\nz = 9");
        boxes->answers.push_back(Answer::Cancel);
        files.push_back(at("q.PAR"));
        run_command(cmd::Read_Para);
        QCOMPARE(box_texts(),
                 QStringList{"パラメータがセーブされていません: 編集を破棄しますか？"});
        QCOMPARE(memo(), QString("a = 1\nb = 2\nz = 9"));
        boxes->answers.push_back(Answer::Ok);
        run_command(cmd::Read_Para);
        QCOMPARE(memo(), QString("c = 3\nd = 4"));
        QCOMPARE(form->l_pf_name()->text(), QString("q.PAR"));
        QVERIFY(!form->memo_para()->document()->isModified());
    }

    void read_and_run() {
        spit(at("run.SEQ"), "a = 6*7;\r\n");
        files.push_back(at("run.SEQ"));
        QTest::mouseClick(form->button(cmd::Rd_Exe), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(form->label_sts()->text(), QString("終了"), 10000);
        QCOMPARE(form->status_text(), QString("正常終了"));
        QTRY_COMPARE(memo(), QString("a = 4.2000E1"));

        // A cancelled dialog runs nothing.
        boxes->shown.clear();
        form->label_sts()->clear();
        run_command(cmd::Rd_Exe);
        QVERIFY(!form->run_control().busy());
        QVERIFY(form->label_sts()->text().isEmpty());
    }

    // A file asking for a size beyond its limit is read with the old size and
    // not run.
    void read_and_run_refuses_a_size_beyond_its_limit() {
        spit(at("big.SEQ"),
             "a = 1;\r\n---END-OF-SEQ---\r\n---END-OF-PARA---\r\n"
             "0\r\n0\r\n0\r\n5\r\n99999999\r\n128\r\n");
        files.push_back(at("big.SEQ"));
        run_command(cmd::Rd_Exe);
        QCOMPARE(boxes->shown.size(), size_t{1});
        QVERIFY(QString::fromStdString(boxes->shown[0].request.text)
                    .startsWith(QString::fromUtf8("設定値が上限を超えています")));
        QCOMPARE(form->engine().settings.rd_buf, 300);
        QCOMPARE(seq(), QString("a = 1;"));
        QVERIFY(!form->run_control().busy());
        QVERIFY(form->label_sts()->text().isEmpty());
    }

    void clear_initialise_delete_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("seq_after");
        QTest::addColumn<QString>("memo_after");
        const QString seq0 = "x = 1;", memo0 = "a = 1\nb\nc = 2 = 3";
        QTest::newRow("clear, saved")
            << int(cmd::Seq_Clr) << false << Answer::Ok << QString() << QString() << memo0;
        QTest::newRow("clear, edited, Cancel")
            << int(cmd::Seq_Clr) << true << Answer::Cancel
            << QString::fromUtf8("式がセーブされていません: 消去しますか？") << seq0 << memo0;
        QTest::newRow("clear, edited, OK")
            << int(cmd::Seq_Clr) << true << Answer::Ok
            << QString::fromUtf8("式がセーブされていません: 消去しますか？") << QString() << memo0;
        QTest::newRow("initialise, saved") << int(cmd::Para_Clr) << false << Answer::Ok << QString()
                                           << seq0 << QString("a =\nb\nc =");
        QTest::newRow("initialise, edited, Cancel")
            << int(cmd::Para_Clr) << true << Answer::Cancel
            << QString::fromUtf8("パラメータがセーブされていません: ゼロクリアしますか？") << seq0
            << memo0;
        QTest::newRow("initialise, edited, OK")
            << int(cmd::Para_Clr) << true << Answer::Ok
            << QString::fromUtf8("パラメータがセーブされていません: ゼロクリアしますか？") << seq0
            << QString("a =\nb\nc =");
        QTest::newRow("delete, edited, Cancel")
            << int(cmd::Para_Del) << true << Answer::Cancel
            << QString::fromUtf8("パラメータがセーブされていません: 消去しますか？") << seq0
            << memo0;
        QTest::newRow("delete, edited, OK")
            << int(cmd::Para_Del) << true << Answer::Ok
            << QString::fromUtf8("パラメータがセーブされていません: 消去しますか？") << seq0
            << QString();
    }
    void clear_initialise_delete() {
        QFETCH(int, command);
        QFETCH(bool, edited);
        QFETCH(Answer, answer);
        QFETCH(QString, question);
        QFETCH(QString, seq_after);
        QFETCH(QString, memo_after);
        type_seq("x = 1;");
        type_para("a = 1\nb\nc = 2 = 3");
        if (!edited) {
            form->rich_edit_seq()->document()->setModified(false);
            form->memo_para()->document()->setModified(false);
            form->engine().params.set_modified(false);
        }
        boxes->answers.push_back(answer);
        run_command(command);
        QCOMPARE(box_texts(), question.isEmpty() ? QStringList{} : QStringList{question});
        QCOMPARE(seq(), seq_after);
        QCOMPARE(memo(), memo_after);
    }

    // The popup items run the same commands.
    void popup_items() {
        form->rich_edit_seq()->setPlainText("x = 1;");
        form->rich_edit_seq()->document()->setModified(false);
        form->popup_item(cmd::Seq_Clr)->trigger();
        QCOMPARE(seq(), QString());
        QCOMPARE(form->popup_item(cmd::Seq_Clr)->objectName(), QString("Pop1_sqclr"));
        QVERIFY(form->popup_menu1()->actions().contains(form->popup_item(cmd::Seq_Clr)));
        QVERIFY(form->popup_menu2()->actions().contains(form->popup_item(cmd::Para_Del)));
    }

    void insert_expression() {
        QTest::keyClick(form->edit_seq(), Qt::Key_F12);
        QCOMPARE(seq(), QString(";"));
        form->edit_seq()->setText("y = 2");
        QTest::mouseClick(form->button(cmd::Seq_Ins), Qt::LeftButton);
        QCOMPARE(seq(), QString(";\ny = 2;"));
    }

    // Exit asks whenever an area holds edits that closing would lose.
    void exit_with_each_area_modified_data() {
        QTest::addColumn<bool>("seq_area");
        QTest::addColumn<bool>("para_area");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("closed");
        const QString seq_cap = QString::fromUtf8("ファイルがセーブされていません");
        const QString para_cap = QString::fromUtf8("パラメータがセーブされていません");
        QTest::newRow("expression data, Cancel")
            << true << false << Answer::Cancel << seq_cap << false;
        QTest::newRow("parameters, Cancel") << false << true << Answer::Cancel << para_cap << false;
        QTest::newRow("parameters, OK") << false << true << Answer::Ok << para_cap << true;
        QTest::newRow("both, OK") << true << true << Answer::Ok << seq_cap << true;
        QTest::newRow("none") << false << false << Answer::Cancel << QString() << true;
    }
    void exit_with_each_area_modified() {
        QFETCH(bool, seq_area);
        QFETCH(bool, para_area);
        QFETCH(Answer, answer);
        QFETCH(QString, caption);
        QFETCH(bool, closed);
        modify(seq_area, para_area);
        boxes->answers.push_back(answer);
        run_command(cmd::Exit1);
        QCOMPARE(box_texts(), caption.isEmpty()
                                  ? QStringList{}
                                  : QStringList{caption + QString::fromUtf8(": 終了しますか？")});
        QCOMPARE(form->isVisible(), !closed);
    }

    void file_on_the_command_line() {
        spit(at("start.SEQ"), sample_seq);
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir->path());
        form->open_start_file({"quenvor", "start.SEQ"});
        QDir::setCurrent(cwd);
        QCOMPARE(seq(), QString::fromUtf8("# 式\nx = 2*r;"));
        QCOMPARE(form->l_file_name()->text(), QString("start.SEQ"));
        QCOMPARE(form->current_file(), at("start.SEQ"));
        form->open_start_file({"quenvor"});  // no file: nothing happens
        QCOMPARE(seq(), QString::fromUtf8("# 式\nx = 2*r;"));
    }

    // A start file that cannot be read is reported over the window, not by a
    // box standing alone before the window has appeared.
    void a_missing_start_file_is_reported_over_the_window() {
        TForm_Main starting;  // as the program makes it, not yet shown
        QStringList seen;
        starting.host().set_box_presenter([&](const qv::BoxRequest& r) {
            seen << QString::fromStdString(r.caption) +
                        (starting.isVisible() ? QString(" shown") : QString(" hidden"));
            return r.default_answer;
        });
        starting.open_start_file({"quenvor", at("nowhere.SEQ")});
        QCOMPARE(seen, QStringList{QString::fromUtf8("ファイルが開けません shown")});
    }

    void dropped_files_are_read() {
        spit(at("d.SEQ"), sample_seq);
        spit(at("d.PAR"), "k = 1\r\n");
        spit(at("d.txt"), "k = 1\r\n");
        auto drop = [this](const QString& path) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QWidget* target = form->rich_edit_seq()->viewport();
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            const bool accepted = enter.isAccepted();
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
            return accepted;
        };
        QVERIFY(drop(at("d.SEQ")));
        QCOMPARE(seq(), QString::fromUtf8("# 式\nx = 2*r;"));
        QCOMPARE(form->l_file_name()->text(), QString("d.SEQ"));
        QVERIFY(drop(at("d.PAR")));
        QCOMPARE(memo(), QString("k = 1"));
        QCOMPARE(form->l_pf_name()->text(), QString("d.PAR"));

        // Any other file is not read (the text area may take its name).
        drop(at("d.txt"));
        QCOMPARE(memo(), QString("k = 1"));
        QVERIFY(!seq().contains("k = 1"));
        QCOMPARE(form->l_file_name()->text(), QString("d.SEQ"));
    }

    void print_to_a_pdf_file() {
        spit(at("print.SEQ"), "alpha = 12345;\r\nbeta = alpha*2;\r\n");
        QVERIFY(form->load_seq_file(at("print.SEQ")));
        const QString pdf = at("out.pdf");
        bool shown = false;
        form->dialogs().print = [&](QPrinter& p) {
            shown = true;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        QTest::mouseClick(form->button(cmd::Print1), Qt::LeftButton);
        QVERIFY(shown);
        QVERIFY(slurp(pdf).startsWith("%PDF"));
        QCOMPARE(form->printer().docName(), QString("print.SEQ"));

        const QString tool = QStandardPaths::findExecutable("pdftotext");
        if (tool.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
        QProcess p;
        p.start(tool, {pdf, "-"});
        QVERIFY(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains("alpha = 12345;") && text.contains("beta = alpha*2;"),
                 qPrintable(text));

        // A cancelled print dialog prints nothing.
        QFile::remove(pdf);
        form->dialogs().print = [](QPrinter&) { return false; };
        form->item(cmd::Print1)->trigger();
        QVERIFY(!QFile::exists(pdf));
    }

    void font_applies_to_both_areas() {
        QFont chosen = form->rich_edit_seq()->font();
        chosen.setPointSize(17);
        QFont started;
        form->dialogs().font = [&](const QFont& start) -> std::optional<QFont> {
            started = start;
            return chosen;
        };
        QTest::mouseClick(form->button(cmd::Font1), Qt::LeftButton);
        QCOMPARE(started.pointSize(), 11);
        QCOMPARE(form->rich_edit_seq()->font().pointSize(), 17);
        QCOMPARE(form->memo_para()->font().pointSize(), 17);
        form->dialogs().font = [](const QFont&) { return std::nullopt; };
        run_command(cmd::Font1);
        QCOMPARE(form->memo_para()->font().pointSize(), 17);
    }

    // The file keys reach their commands; during a run they are off, and so
    // are the commands that would replace the areas.
    void file_keys_and_a_run() {
        QTest::keyClick(form->edit_seq(), Qt::Key_F1);
        QCOMPARE(asked.size(), size_t{1});
        QCOMPARE(asked.back().kind, FileRequest::Open);
        QTest::keyClick(form->edit_seq(), Qt::Key_F2);
        QCOMPARE(asked.size(), size_t{2});
        QCOMPARE(asked.back().kind, FileRequest::Save);

        form->rich_edit_seq()->setPlainText("s = 0;\nfor(i = 0; i < 2; i = 1 - i){ s = s + 1; }\n");
        QTest::keyClick(form->edit_seq(), Qt::Key_F5);
        QVERIFY(form->run_control().busy());
        for (Qt::Key k : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11})
            QTest::keyClick(form->edit_seq(), k);
        form->popup_item(cmd::Seq_Clr)->trigger();
        QCOMPARE(asked.size(), size_t{2});
        QVERIFY(!seq().isEmpty());
        QTest::keyClick(form->edit_seq(), Qt::Key_F8);
        QTRY_VERIFY_WITH_TIMEOUT(!form->run_control().busy(), 10000);
        QCOMPARE(form->status_text(), QString("中断しました"));
    }

    // A path of any length is kept whole.
    void long_paths() {
        QString deep = dir->path();
        while (deep.size() < 400)
            deep += "/directory_with_a_long_name";
        QVERIFY(QDir().mkpath(deep));
        const QString path = deep + "/long.SEQ";
        type_seq("a = 1;");
        files.push_back(path);
        run_command(cmd::Save_Seq);
        QVERIFY(boxes->shown.empty());
        QCOMPARE(form->current_file(), path);
        QVERIFY(form->load_seq_file(path));
        QCOMPARE(form->current_file(), path);
        QCOMPARE(seq(), QString("a = 1;"));
        run_command(cmd::Read_Seq);
        QCOMPARE(asked.back().start, path);
    }

    // With 式 empty there is nothing to compute: Enter opens a line.
    void enter_in_the_parameter_area_without_an_expression() {
        form->memo_para()->setFocus();
        QTest::keyClicks(form->memo_para(), "a = 1");
        QTest::keyClick(form->memo_para(), Qt::Key_Return);
        QTest::keyClicks(form->memo_para(), "b = 2");
        QCOMPARE(memo(), QString("a = 1\nb = 2"));
        QVERIFY(boxes->shown.empty());
    }
};

QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
