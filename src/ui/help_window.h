// SPDX-License-Identifier: GPL-3.0-or-later
// The user's manual in its own window: contents, search, and the pages.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTextBrowser;

namespace qv {

// The directory of the manual: share/quenvor/help beside the installed
// program's bin/, else the copy the build makes in the build tree. Empty when
// neither holds index.html.
QString help_dir();

// The same search from a given program directory (the tests' and the
// program's own).
QString help_dir_from(const QString& program_dir);

// The help window: the contents of the manual on the left (or, after a
// search, the pages that hold the word), the page on the right.
class THelp_Window : public QMainWindow {
    Q_OBJECT
  public:
    explicit THelp_Window(const QString& dir, QWidget* parent = nullptr);

    // Shows a page of the manual ("index.html", "settings.html#digits").
    void show_page(const QString& page);
    // Lists the pages that contain the text (case ignored); an empty text
    // shows the contents again. Returns the number of pages found.
    int search(const QString& text);

    QTextBrowser* browser() const { return browser_; }
    QListWidget* contents() const { return list_; }
    QLineEdit* search_box() const { return search_; }
    // The file names of the contents, in order (index.html first).
    const QStringList& pages() const { return pages_; }
    // The plain text of a page.
    QString page_text(const QString& page) const;
    // The file name of the page shown ("run.html"), marked in the list.
    QString current_page() const;

  private:
    void show_contents();
    void open_item(QListWidgetItem* item);
    void highlight(const QString& text);
    void mark_current(const QString& page);

    QString dir_;
    QStringList pages_;
    QStringList titles_;
    QString found_;  // the text last searched for
    QTextBrowser* browser_ = nullptr;
    QListWidget* list_ = nullptr;
    QLineEdit* search_ = nullptr;
};

}  // namespace qv
