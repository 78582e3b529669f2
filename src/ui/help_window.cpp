// SPDX-License-Identifier: GPL-3.0-or-later
// The help window over the HTML manual, and where the manual is found.
#include "ui/help_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/labels.h"

namespace qv {

namespace {

QString read_utf8(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

constexpr int page_role = Qt::UserRole;

}  // namespace

QString help_dir_from(const QString& program_dir) {
    // Installed: <prefix>/bin/quenvor and <prefix>/share/quenvor/help; in the
    // build tree the programs are two levels below the copy in <build>/help.
    for (const char* rel : {"../share/quenvor/help", "../../help"}) {
        const QString d = QDir::cleanPath(program_dir + QLatin1Char('/') + QLatin1String(rel));
        if (QFileInfo::exists(d + QStringLiteral("/index.html"))) return d;
    }
    return {};
}

QString help_dir() {
    return help_dir_from(QCoreApplication::applicationDirPath());
}

THelp_Window::THelp_Window(const QString& dir, QWidget* parent) : QMainWindow(parent), dir_(dir) {
    setObjectName(QStringLiteral("Help_Window"));
    setWindowTitle(u8("Quenvor ヘルプ"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/calc.svg")));
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The contents are the links of the contents page, in its order.
    pages_ << QStringLiteral("index.html");
    titles_ << u8("はじめに");
    const QString index = read_utf8(dir_ + QStringLiteral("/index.html"));
    const QRegularExpression link(
        QStringLiteral("<li><a href=\"([^\"#]+\\.html)\">([^<]+)</a></li>"));
    for (auto m = link.globalMatch(index); m.hasNext();) {
        const auto hit = m.next();
        pages_ << hit.captured(1);
        titles_ << hit.captured(2);
    }

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("Help_Browser"));
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({dir_});

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Help_Search"));
    search_->setPlaceholderText(u8("検索（Enter）"));
    search_->setClearButtonEnabled(true);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("Help_Contents"));
    // Long titles wrap within the pane rather than scroll sideways.
    list_->setWordWrap(true);
    list_->setTextElideMode(Qt::ElideNone);
    list_->setResizeMode(QListView::Adjust);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* left = new QWidget(this);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(4, 4, 0, 4);
    lv->addWidget(search_);
    lv->addWidget(list_, 1);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(browser_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setSizes({220, 640});
    setCentralWidget(split);

    QToolBar* bar = addToolBar(u8("ヘルプ"));
    bar->setObjectName(QStringLiteral("Help_ToolBar"));
    bar->setMovable(false);
    bar->toggleViewAction()->setEnabled(false);
    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), u8("戻る"));
    back->setShortcut(QKeySequence::Back);
    QAction* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), u8("進む"));
    forward->setShortcut(QKeySequence::Forward);
    QAction* home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), u8("目次"));
    home->setShortcut(QKeySequence(Qt::Key_F1));
    QAction* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    addAction(find);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(home, &QAction::triggered, this, [this] {
        search_->clear();
        show_contents();
        show_page(QStringLiteral("index.html"));
    });
    connect(find, &QAction::triggered, this, [this] {
        search_->setFocus();
        search_->selectAll();
    });
    connect(search_, &QLineEdit::returnPressed, this, [this] { search(search_->text()); });
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty()) show_contents();
    });
    connect(list_, &QListWidget::itemActivated, this, &THelp_Window::open_item);
    connect(list_, &QListWidget::itemClicked, this, &THelp_Window::open_item);
    // The signal comes before source() has changed.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        mark_current(url.fileName());
        if (!found_.isEmpty()) highlight(found_);
    });

    show_contents();
    resize(880, 620);
}

void THelp_Window::show_contents() {
    found_.clear();
    list_->clear();
    for (int i = 0; i < pages_.size(); ++i) {
        auto* item = new QListWidgetItem(titles_[i], list_);
        item->setData(page_role, pages_[i]);
    }
    browser_->setExtraSelections({});
    mark_current(current_page());
}

QString THelp_Window::current_page() const {
    return browser_->source().fileName();
}

// The page shown is the selected entry of the list, wherever it was opened
// from (a link, back and forward, a dialog's F1).
void THelp_Window::mark_current(const QString& page) {
    const QSignalBlocker quiet(list_);
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        if (item->data(page_role).toString() == page) {
            list_->setCurrentItem(item);
            list_->scrollToItem(item);
            return;
        }
    }
    list_->clearSelection();
    list_->setCurrentItem(nullptr);
}

void THelp_Window::show_page(const QString& page) {
    // A place on the page ("settings.html#digits") is no part of the file's name.
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    QUrl url = QUrl::fromLocalFile(dir_ + QLatin1Char('/') + page.left(hash));
    if (hash >= 0) url.setFragment(page.mid(hash + 1));
    browser_->setSource(url);
}

void THelp_Window::open_item(QListWidgetItem* item) {
    if (item) show_page(item->data(page_role).toString());
}

QString THelp_Window::page_text(const QString& page) const {
    QTextDocument doc;
    doc.setHtml(read_utf8(dir_ + QLatin1Char('/') + page));
    return doc.toPlainText();
}

int THelp_Window::search(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        show_contents();
        return 0;
    }
    if (search_->text() != text) {
        const QSignalBlocker quiet(search_);
        search_->setText(text);
    }
    list_->clear();
    found_ = t;
    int pages = 0;
    for (int i = 0; i < pages_.size(); ++i) {
        const int n = static_cast<int>(page_text(pages_[i]).count(t, Qt::CaseInsensitive));
        if (n == 0) continue;
        ++pages;
        auto* item = new QListWidgetItem(QStringLiteral("%1（%2）").arg(titles_[i]).arg(n), list_);
        item->setData(page_role, pages_[i]);
    }
    if (pages == 0) {
        auto* none = new QListWidgetItem(u8("見つかりません"), list_);
        none->setFlags(Qt::NoItemFlags);
    } else {
        list_->setCurrentRow(0);
        open_item(list_->item(0));
        highlight(t);
    }
    return pages;
}

// Every occurrence on the page is marked; the view goes to the first.
void THelp_Window::highlight(const QString& text) {
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument* doc = browser_->document();
    QTextCharFormat mark;
    mark.setBackground(QColor(255, 230, 120));
    for (QTextCursor c = doc->find(text); !c.isNull(); c = doc->find(text, c))
        marks.push_back({c, mark});
    browser_->setExtraSelections(marks);
    if (!marks.isEmpty()) {
        QTextCursor first = marks.first().cursor;
        first.clearSelection();
        browser_->setTextCursor(first);
        browser_->ensureCursorVisible();
    }
}

}  // namespace qv
