// SPDX-License-Identifier: GPL-3.0-or-later
// The manual and its window: found where the program looks for it, opened by
// ヘルプ, its contents and search, and a manual that covers the program.
#include <algorithm>
#include <clocale>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "box_recorder.h"
#include "core/function_table.h"
#include "script/stmt_table.h"
#include "ui/form_main.h"
#include "ui/help_window.h"
#include "ui/qv_setting.h"

using qv::TForm_Main;
using qv::THelp_Window;

namespace {

QString file_name(const QUrl& u) {
    return QFileInfo(u.toLocalFile()).fileName();
}

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<qv::testing::BoxRecorder> boxes;

    // The plain text of every page of the manual.
    QString whole_manual() const {
        THelp_Window w(qv::help_dir());
        QString all;
        for (const QString& p : w.pages())
            all += w.page_text(p) + '\n';
        return all;
    }

  private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }
    void init() {
        form = std::make_unique<TForm_Main>();
        boxes = std::make_unique<qv::testing::BoxRecorder>(*form);
        form->show();
    }
    void cleanup() {
        form.reset();
        boxes.reset();
    }

    void the_manual_is_found() {
        QVERIFY(!qv::help_dir().isEmpty());
        QVERIFY(QFile::exists(qv::help_dir() + "/index.html"));

        // Installed: share/quenvor/help beside bin/.
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("bin"));
        QVERIFY(QDir(root.path()).mkpath("share/quenvor/help"));
        QCOMPARE(qv::help_dir_from(root.filePath("bin")), QString());
        QFile index(root.filePath("share/quenvor/help/index.html"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.close();
        QCOMPARE(qv::help_dir_from(root.filePath("bin")), root.filePath("share/quenvor/help"));
    }

    void help_opens_on_its_contents_page() {
        QVERIFY(!form->help_window());
        form->item(qv::cmd::Help1)->trigger();
        THelp_Window* w = form->help_window();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(file_name(w->browser()->source()), QString("index.html"));
        QCOMPARE(w->browser()->documentTitle(), QString("Quenvor ユーザーズマニュアル"));
        QVERIFY(w->browser()->toPlainText().contains("目次"));
        QVERIFY(boxes->shown.empty());

        // Every entry of the contents is a page of the manual.
        QVERIFY(w->pages().size() >= 15);
        QCOMPARE(w->contents()->count(), w->pages().size());
        for (const QString& p : w->pages())
            QVERIFY2(QFile::exists(qv::help_dir() + "/" + p), qPrintable(p));
        w->contents()->setCurrentRow(12);
        emit w->contents()->itemClicked(w->contents()->item(12));
        QCOMPARE(file_name(w->browser()->source()), w->pages()[12]);

        // The toolbar button opens the same window at the contents again.
        QTest::mouseClick(form->button(qv::cmd::Help1), Qt::LeftButton);
        QCOMPARE(form->help_window(), w);
        QCOMPARE(file_name(w->browser()->source()), QString("index.html"));
    }

    void search_lists_the_pages_with_the_word() {
        form->show_help("index.html");
        THelp_Window* w = form->help_window();
        w->search_box()->setText("sigma");
        QTest::keyClick(w->search_box(), Qt::Key_Return);
        QStringList found;
        for (int i = 0; i < w->contents()->count(); ++i)
            found << w->contents()->item(i)->text();
        QVERIFY2(found.join('|').contains("式データの文"), qPrintable(found.join('|')));
        QVERIFY(w->browser()->toPlainText().contains("sigma", Qt::CaseInsensitive));
        QVERIFY(!w->browser()->extraSelections().isEmpty());

        QCOMPARE(w->search("語のない検索語xyzzy"), 0);
        QCOMPARE(w->contents()->count(), 1);
        w->search_box()->clear();
        QCOMPARE(w->contents()->count(), w->pages().size());
    }

    // The page shown is the one marked in the contents, however it was
    // reached; a long title wraps inside a narrow pane.
    void the_contents_mark_the_page_shown() {
        THelp_Window w(qv::help_dir());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto marked = [&w] {
            const QListWidgetItem* item = w.contents()->currentItem();
            return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
        };
        w.show_page("run.html");
        QCOMPARE(marked(), QString("run.html"));
        w.show_page("linsolve.html#lnsolv");
        QCOMPARE(marked(), QString("linsolve.html"));
        w.browser()->backward();
        QCOMPARE(marked(), QString("run.html"));
        QCOMPARE(w.search("sigma") > 0, true);
        QCOMPARE(marked(), w.current_page());

        QListWidget* list = w.contents();
        w.search("");
        list->resize(120, list->height());
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
        QVERIFY(widest > list->viewport()->width());  // some title is too long for one line
        const int line = list->fontMetrics().height();
        bool wrapped = false;
        for (int i = 0; i < list->count(); ++i)
            wrapped = wrapped || list->visualItemRect(list->item(i)).height() >= 2 * line;
        QVERIFY(wrapped);
    }

    // The manual is a window of its own: it must not keep the program alive
    // once the main window has been closed.
    void the_help_window_closes_with_the_main_window() {
        form->item(qv::cmd::Help1)->trigger();
        THelp_Window* w = form->help_window();
        QVERIFY(w && w->isVisible());
        QVERIFY(form->close());
        QVERIFY(!w->isVisible());
        for (QWidget* t : QApplication::topLevelWidgets())
            QVERIFY2(!t->isVisible(), qPrintable(t->objectName()));
    }

    // Without a parent window, the manual's window carries the program's icon
    // itself (the title bar and the task bar show it).
    void the_help_window_has_the_programs_icon() {
        THelp_Window w(qv::help_dir());
        QVERIFY(!w.windowIcon().isNull());
        QCOMPARE(w.windowIcon().pixmap(32, 32).toImage(),
                 form->windowIcon().pixmap(32, 32).toImage());
    }

    void f1_in_the_settings_dialog_opens_its_page() {
        qv::TQV_Set dialog(form->engine(), form->dialogs(), form.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_F1);
        QVERIFY(form->help_window());
        QCOMPARE(file_name(form->help_window()->browser()->source()), QString("settings.html"));
    }

    // Every statement keyword and every function of the program is described.
    void the_manual_covers_every_keyword_and_function() {
        const QString all = whole_manual();
        const auto statements = qv::stmt_decls();
        QVERIFY(!statements.empty());
        for (const qv::StmtDecl& s : statements) {
            const QString k = QString::fromLatin1(s.lower.data(), qsizetype(s.lower.size()));
            QVERIFY2(all.contains(k), qPrintable(k));
        }
        QVERIFY(all.contains("end-of-seq"));
        const auto names = qv::function_name_list();
        QCOMPARE(names.size(), size_t{14});
        for (std::string_view n : names) {
            const QString call = QString::fromLatin1(n.data(), qsizetype(n.size())) + "(";
            QVERIFY2(all.contains(call), qPrintable(call));
        }
    }

    // The settings page describes every number field of the dialog by its label.
    void the_settings_page_covers_every_field() {
        const QString page = THelp_Window(qv::help_dir()).page_text("settings.html");
        QVERIFY(!page.isEmpty());
        for (const qv::SettingDecl* f : qv::setting_fields()) {
            const QString label = QString::fromUtf8(f->label.data(), qsizetype(f->label.size()));
            QVERIFY2(page.contains(label), qPrintable(label));
        }
    }

    // The window page's table of the menus names every item of each menu with
    // its key, "切り取り(T)（Ctrl+X）" for 切り取り(&T) on Ctrl+X.
    void the_window_page_lists_every_menu_item() {
        QFile file(QDir(qv::help_dir()).filePath("window.html"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        const auto plain = [](QString t) { return t.remove('&').remove("..."); };
        for (QAction* bar_item : form->menuBar()->actions()) {
            const QString menu = plain(bar_item->text());
            const QRegularExpression row("<tr><td>" + QRegularExpression::escape(menu) +
                                         "</td><td>([^<]*)</td></tr>");
            const QRegularExpressionMatch m = row.match(html);
            QVERIFY2(m.hasMatch(), qPrintable(menu));
            if (!bar_item->menu()) continue;
            for (QAction* a : bar_item->menu()->actions()) {
                if (a->isSeparator()) continue;
                QString item = plain(a->text());
                if (!a->shortcut().isEmpty()) item += "（" + a->shortcut().toString() + "）";
                QVERIFY2(m.captured(1).contains(item), qPrintable(menu + ": " + item));
            }
        }
    }

    // Links and pictures of every page lead somewhere.
    void links_and_pictures_resolve() {
        const QDir dir(qv::help_dir());
        const QRegularExpression ref("(?:href|src)=\"([^\"#:]+)(?:#[^\"]*)?\"");
        for (const QString& f : dir.entryList({"*.html"})) {
            QFile file(dir.filePath(f));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            for (auto m = ref.globalMatch(html); m.hasNext();) {
                const QString target = m.next().captured(1);
                QVERIFY2(QFile::exists(dir.filePath(target)), qPrintable(f + " -> " + target));
            }
        }
    }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
