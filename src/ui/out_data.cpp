// SPDX-License-Identifier: GPL-3.0-or-later
// The output-data window: the grid over the plot buffers with the statistics
// of a clicked column, opening and saving data files, printing and copying
// the table; the main window's command データ.
#include "ui/out_data.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableView>
#include <QVBoxLayout>

#include "core/text_util.h"
#include "graph/plot_buffers.h"
#include "script/data_file_io.h"
#include "ui/labels.h"
#include "ui/own_window.h"
#include "ui/qt_host.h"

namespace qv {

namespace {

QMenu* bar_menu(QMenuBar* bar, const char* name, const char* text) {
    QMenu* m = bar->addMenu(u8(text));
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

constexpr int window_height = 420, window_max_width = 900;
constexpr int row_padding = 6;
constexpr int cell_padding = 12;  // room for the grid's cell margins
// The open dialog's filters, in the order of data_open_filter.
constexpr int blank_filter = 1, all_files_filter = 2;

const char* const error_caption = "ＱＶエラーメッセージ";

}  // namespace

// The grid's cells over the shown table: its row 0 is the horizontal header,
// its column 0 the vertical one. A view over the table instead of one item a
// cell keeps 更新 of a million points quick.
class OutTableModel : public QAbstractTableModel {
  public:
    explicit OutTableModel(QObject* parent) : QAbstractTableModel(parent) {}

    void set_table(const OutputTable* t) {
        beginResetModel();
        t_ = t;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !t_ ? 0 : std::max(t_->rows() - 1, 0);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !t_ ? 0 : std::max(t_->cols() - 1, 0);
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!t_ || !i.isValid()) return {};
        if (role == Qt::DisplayRole) return text(i.row() + 1, i.column() + 1);
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (!t_ || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, o, role);
        return o == Qt::Horizontal ? text(0, section + 1) : text(section + 1, 0);
    }
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

  private:
    QString text(int row, int col) const {
        if (row < 0 || row >= t_->rows() || col < 0 || col >= t_->cols()) return {};
        return u8(t_->cells[static_cast<size_t>(row)][static_cast<size_t>(col)]);
    }
    const OutputTable* t_ = nullptr;
};

QStringList file_dialog_filters(const char* filters) {
    const QStringList parts = u8(filters).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (p == QLatin1String("*.*")) {
                patterns << QStringLiteral("*");
                continue;
            }
            patterns << p;
            if (p.toLower() != p) patterns << p.toLower();
        }
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

DataSep separator_of(int filter_index, const QString& path) {
    if (filter_index == blank_filter) return DataSep::Blank;
    if (filter_index == all_files_filter &&
        path.endsWith(QStringLiteral(".TXT"), Qt::CaseInsensitive))
        return DataSep::Blank;
    return DataSep::Comma;
}

// --- OutDataWindows

OutDataWindows::OutDataWindows(Engine& e, QtHost& host, QWidget* main_window)
    : QObject(main_window), e_(e), host_(host), main_(main_window) {
    setObjectName(QStringLiteral("OutDataWindows"));
}

OutDataWindows::~OutDataWindows() {
    delete window_.data();
}

int OutDataWindows::run_dialog(QDialog& d) {
    return runner_ ? runner_(d) : d.exec();
}

void OutDataWindows::Data1Click() {
    if (!window_) {
        window_ = new TOut_Data(*this, main_);
        center_on_screen(window_);
    }
    bring_to_front(window_);
}

// --- TOut_Data

TOut_Data::TOut_Data(OutDataWindows& owner, QWidget* parent)
    : QMainWindow(parent, Qt::Window), owner_(owner) {
    setObjectName(QStringLiteral("Out_Data"));
    setWindowTitle(u8("データ"));
    setAttribute(Qt::WA_DeleteOnClose);

    QMenuBar* bar = menuBar();
    File1 = bar_menu(bar, "File1", "ファイル");
    Open1 = menu_item(File1, "Open1", "開く");
    Save1 = menu_item(File1, "Save1", "保存");
    read = menu_item(File1, "read", "更新");
    File1->addSeparator();
    Exit1 = menu_item(File1, "Exit1", "終了");
    Edit1 = bar_menu(bar, "Edit1", "編集");
    Copy1 = menu_item(Edit1, "Copy1", "コピー");
    Copy1->setShortcut(QKeySequence::Copy);
    Print1 = bar_menu(bar, "Print1", "印刷");
    printtset = menu_item(Print1, "printtset", "印刷設定");
    Print2 = menu_item(Print1, "Print2", "印刷");
    Open1->setShortcut(QKeySequence::Open);
    Save1->setShortcut(QKeySequence::Save);
    read->setShortcut(QKeySequence::Refresh);
    Print2->setShortcut(QKeySequence::Print);
    connect(Open1, &QAction::triggered, this, &TOut_Data::Open1Click);
    connect(Save1, &QAction::triggered, this, &TOut_Data::Save1Click);
    connect(read, &QAction::triggered, this, &TOut_Data::readClick);
    connect(Exit1, &QAction::triggered, this, &TOut_Data::Exit1Click);
    connect(Copy1, &QAction::triggered, this, &TOut_Data::Copy1Click);
    connect(printtset, &QAction::triggered, this, &TOut_Data::printtsetClick);
    connect(Print2, &QAction::triggered, this, &TOut_Data::Print2Click);

    auto* client = new QWidget(this);
    auto* lay = new QVBoxLayout(client);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto* name_panel = new QFrame(client);
    name_panel->setFrameShape(QFrame::StyledPanel);
    auto* name_lay = new QHBoxLayout(name_panel);
    name_lay->setContentsMargins(6, 3, 6, 3);
    name_lay->addWidget(make_label(nullptr, u8("ファイル名"), name_panel));
    L_File_Name = make_label("L_File_Name", QString(), name_panel);
    name_lay->addWidget(L_File_Name, 1);
    lay->addWidget(name_panel);

    auto* stats_panel = new QFrame(client);
    stats_panel->setFrameShape(QFrame::StyledPanel);
    auto* stats_lay = new QHBoxLayout(stats_panel);
    stats_lay->setContentsMargins(6, 3, 6, 3);
    stats_lay->setSpacing(6);
    // Each label has room for a typical text, so a click does not move them.
    auto stat = [&](const char* text, const char* name, int stretch, const char* room) {
        stats_lay->addWidget(make_label(nullptr, u8(text), stats_panel));
        QLabel* l = make_label(name, QString(), stats_panel);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString::fromLatin1(room)));
        stats_lay->addWidget(l, stretch);
        return l;
    };
    Label_max = stat("最大", "Label_max", 3, "-0.0000000E+00[0000]");
    Label_min = stat("最小", "Label_min", 3, "-0.0000000E+00[0000]");
    Label_dcnt = stat("データ数", "Label_dcnt", 1, "00000");
    Label_name = stat("変数名", "Label_name", 2, "xxxxxxxx");
    lay->addWidget(stats_panel);

    // The header row and the row-number column are the grid's fixed row and
    // column: they stay in view while the values scroll.
    StringGrid1 = new QTableView(client);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    model_ = new OutTableModel(StringGrid1);
    StringGrid1->setModel(model_);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    StringGrid1->setFocusPolicy(Qt::NoFocus);
    StringGrid1->setWordWrap(false);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setSectionsClickable(true);
    StringGrid1->verticalHeader()->setSectionsClickable(true);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->verticalHeader()->setHighlightSections(false);
    StringGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() +
                                                         row_padding);
    lay->addWidget(StringGrid1, 1);
    setCentralWidget(client);

    connect(StringGrid1, &QTableView::pressed, this,
            [this](const QModelIndex& i) { StringGrid1SelectCell(i.column() + 1, i.row() + 1); });
    connect(StringGrid1->horizontalHeader(), &QHeaderView::sectionPressed, this,
            [this](int col) { StringGrid1SelectCell(col + 1, 0); });
    connect(StringGrid1->verticalHeader(), &QHeaderView::sectionPressed, this,
            [this](int row) { StringGrid1SelectCell(0, row + 1); });
    if (auto* corner = StringGrid1->findChild<QAbstractButton*>()) {
        corner->installEventFilter(this);
        connect(corner, &QAbstractButton::pressed, this, [this] { StringGrid1SelectCell(0, 0); });
    }

    fill_from_buffers(Widths::Fit);
    // Wide enough for the statistics and, within reason, for every column.
    int grid_width = StringGrid1->verticalHeader()->sizeHint().width() +
                     StringGrid1->verticalScrollBar()->sizeHint().width() +
                     2 * StringGrid1->frameWidth();
    for (int c = 0; c < model_->columnCount(); ++c)
        grid_width += StringGrid1->columnWidth(c);
    const int width = std::max(stats_panel->sizeHint().width(), grid_width);
    resize(std::min(width, window_max_width), window_height);
}

// The grid outlives table_ while the widgets go: it must not look at it then.
TOut_Data::~TOut_Data() {
    model_->set_table(nullptr);
}

// The corner button of the grid paints cell (0, 0), which the table view
// leaves blank.
bool TOut_Data::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !corner_.isEmpty()) {
        auto* corner = static_cast<QWidget*>(watched);
        QStylePainter painter(corner);
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.rect = corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.orientation = Qt::Horizontal;
        opt.text = corner_;
        opt.textAlignment = Qt::AlignCenter;
        painter.drawControl(QStyle::CE_Header, opt);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QString TOut_Data::cell(int col, int row) const {
    if (col == 0 && row == 0) return corner_;
    if (row == 0) return model_->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
    if (col == 0) return model_->headerData(row - 1, Qt::Vertical, Qt::DisplayRole).toString();
    return model_->index(row - 1, col - 1).data().toString();
}

void TOut_Data::show_table(OutputTable t, Widths widths) {
    table_ = std::move(t);
    model_->set_table(&table_);
    corner_ = table_.rows() > 0 && table_.cols() > 0 ? u8(table_.cells[0][0]) : QString();
    if (widths == Widths::Fit) {
        // 7 pixels a byte of the longest cell, and never less than the text
        // needs in the font on screen (measured on the name and on the value
        // of most characters).
        const std::vector<int> w = column_widths(table_);
        const QFontMetrics fm = StringGrid1->fontMetrics();
        for (int c = 0; c < table_.cols(); ++c) {
            const size_t cc = static_cast<size_t>(c);
            const std::string* most_bytes = &table_.cells[0][cc];
            const std::string* most_chars = most_bytes;
            size_t chars = 0;
            for (const auto& line : table_.cells) {
                const std::string& text = line[cc];
                if (text.size() > most_bytes->size()) most_bytes = &text;
                if (text.size() <= chars) continue;  // cannot hold more characters
                const size_t n = utf8_char_count(text);
                if (n > chars) chars = n, most_chars = &text;
            }
            int need = 0;
            const std::string* name = &table_.cells[0][cc];
            for (const std::string* text : {name, most_bytes, most_chars})
                need = std::max(need, fm.horizontalAdvance(u8(*text)));
            const int width = std::max(w[cc], need + cell_padding);
            if (c == 0) {
                StringGrid1->verticalHeader()->setMinimumWidth(width);
            } else {
                StringGrid1->setColumnWidth(c - 1, width);
            }
        }
    }
    if (auto* corner = StringGrid1->findChild<QAbstractButton*>()) corner->update();
    Label_dcnt->setText(u8(dcnt_text(table_)));
}

void TOut_Data::show_file_name() {
    const PlotLock held = lock_plots(owner_.engine());
    L_File_Name->setText(u8(plot_buffers(owner_.engine()).dat_fname));
}

void TOut_Data::show_stats(int col) {
    const ColumnStats s = column_stats(table_, clicked_column(table_, col));
    Label_name->setText(u8(s.name));
    Label_max->setText(u8(s.max));
    Label_min->setText(u8(s.min));
}

void TOut_Data::fill_from_buffers(Widths widths) {
    Engine& e = owner_.engine();
    // Taken under the buffers' lock: a run's plot() never leaves them half
    // written for the table.
    OutputTable t = refresh_table(e);
    int data = 0, src = 0;
    {
        const PlotLock held = lock_plots(e);
        const PlotBuffers& p = plot_buffers(e);
        data = p.plt_data;
        src = p.plt_src;
        L_File_Name->setText(u8(p.dat_fname));
    }
    show_table(std::move(t), widths);
    Label_max->clear();
    Label_min->clear();
    Label_name->clear();
    if (data > 0 || src > 0) show_stats(1);
}

void TOut_Data::StringGrid1SelectCell(int col, int /*row*/) {
    show_stats(col);
}

void TOut_Data::Open1Click() {
    Engine& e = owner_.engine();
    auto refused = [&] {
        if (!owner_.run_active()) return false;
        owner_.host().message_box("実行中はデータファイルを開けません", error_caption, Buttons::Ok,
                                  Icon::Exclamation, Answer::Ok);
        return true;
    };
    if (refused() || !load_allowed(e)) return;

    QFileDialog dialog(this, u8("開く"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = file_dialog_filters(data_open_filter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(u8(data_default_ext));
    if (!owner_.dat_path.isEmpty()) dialog.setDirectory(QFileInfo(owner_.dat_path).absolutePath());
    if (owner_.run_dialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().front();
    owner_.dat_path = path;
    // A run may have been started meanwhile.
    if (refused()) return;

    const DataSep sep =
        separator_of(static_cast<int>(filters.indexOf(dialog.selectedNameFilter())), path);
    if (open_data_file(e, QFile::encodeName(path).toStdString(), sep) != data_loaded) return;
    show_table(shown_table(e), Widths::Fit);
    show_file_name();
    show_stats(1);
}

void TOut_Data::Save1Click() {
    QFileDialog dialog(this, u8("保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(file_dialog_filters(data_save_filter));
    dialog.setDefaultSuffix(u8(data_default_ext));
    if (!owner_.dat_path.isEmpty()) dialog.setDirectory(QFileInfo(owner_.dat_path).absolutePath());
    if (owner_.run_dialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().front();
    owner_.dat_path = path;
    if (save_data_file(owner_.engine(), QFile::encodeName(path).toStdString(), table_) !=
        data_saved)
        return;
    show_file_name();
}

void TOut_Data::readClick() {
    fill_from_buffers(Widths::Keep);
}

void TOut_Data::Exit1Click() {
    close();
}

QString TOut_Data::clipboard_text() const {
    QString out;
    for (const auto& line : table_.cells) {
        for (size_t c = 1; c < line.size(); ++c) {
            if (c > 1) out += QLatin1Char('\t');
            // A tab or line break inside a cell would split it.
            QString text = u8(line[c]);
            text.replace(QLatin1Char('\t'), QLatin1Char(' '))
                .replace(QLatin1Char('\r'), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
            out += text;
        }
        out += QLatin1Char('\n');
    }
    return out;
}

void TOut_Data::Copy1Click() {
    QGuiApplication::clipboard()->setText(clipboard_text());
}

void TOut_Data::print_table(QPrinter& printer) {
    QPainter painter(&printer);
    painter.setFont(StringGrid1->font());
    const QFontMetrics fm = painter.fontMetrics();
    const int pad = fm.averageCharWidth();
    const int row_h = fm.height() + pad / 2 + 2;
    const int cols = table_.cols();
    std::vector<int> w(static_cast<size_t>(cols), 0);
    for (const auto& line : table_.cells)
        for (int c = 0; c < cols; ++c)
            w[static_cast<size_t>(c)] =
                std::max(w[static_cast<size_t>(c)],
                         fm.horizontalAdvance(u8(line[static_cast<size_t>(c)])) + 2 * pad);
    int total_w = 0;
    for (int x : w)
        total_w += x;

    const QRect page(QPoint(0, 0),
                     printer.pageLayout().paintRectPixels(printer.resolution()).size());
    // A table wider than the page is scaled down to its width.
    const double scale = total_w > page.width() ? double(page.width()) / total_w : 1.0;
    painter.scale(scale, scale);
    const int page_h = static_cast<int>(page.height() / scale);
    const int per_page = std::max(page_h / row_h - 1, 1);

    // Row 0 is the header row.
    auto draw_row = [&](int r, int y) {
        const bool head = r == 0;
        int x = 0;
        const auto& line = table_.cells[static_cast<size_t>(r)];
        for (int c = 0; c < cols; ++c) {
            const QRect box(x, y, w[static_cast<size_t>(c)], row_h);
            if (head || c == 0) painter.fillRect(box, QColor(235, 235, 235));
            painter.drawRect(box);
            const int align = head ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
            painter.drawText(box.adjusted(pad, 0, -pad, 0), align,
                             u8(line[static_cast<size_t>(c)]));
            x += w[static_cast<size_t>(c)];
        }
    };
    if (table_.rows() == 0) return;
    int r = 1;
    do {
        if (r > 1) printer.newPage();
        draw_row(0, 0);
        for (int i = 0; i < per_page && r < table_.rows(); ++i, ++r)
            draw_row(r, (i + 1) * row_h);
    } while (r < table_.rows());
}

void TOut_Data::printtsetClick() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    QPageSetupDialog dialog(printer_.get(), this);
    owner_.run_dialog(dialog);
}

void TOut_Data::Print2Click() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    QPrintDialog dialog(printer_.get(), this);
    if (owner_.run_dialog(dialog) == QDialog::Accepted) print_table(*printer_);
}

}  // namespace qv
