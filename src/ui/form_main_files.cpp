// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's file commands: expression-data and parameter files, read
// and run, the saves, printing, the font, and files dropped on the window.
#include <algorithm>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>

#include "graph/plot_buffers.h"
#include "script/file_table.h"
#include "script/seq_file.h"
#include "ui/form_main.h"
#include "ui/load_failure.h"
#include "ui/param_area_view.h"

namespace qv {

namespace {

std::string path_of(const QString& p) {
    return QFile::encodeName(p).toStdString();
}

QString shown_name(const QString& path) {
    return QFileInfo(path).fileName();
}

// Other: local files the window does not read (another kind, several at
// once), refused rather than pasted as their addresses. None: no file at all,
// such as text dragged from another program.
enum class DropKind { None, Seq, Par, Other };

DropKind drop_kind(const QMimeData* data) {
    if (!data || !data->hasUrls()) return DropKind::None;
    const QList<QUrl> urls = data->urls();
    const bool files =
        std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
    if (!files) return DropKind::None;
    if (urls.size() != 1 || !urls.first().isLocalFile()) return DropKind::Other;
    const QString suffix = QFileInfo(urls.first().toLocalFile()).suffix().toUpper();
    if (suffix == QLatin1String("SEQ")) return DropKind::Seq;
    if (suffix == QLatin1String("PAR")) return DropKind::Par;
    return DropKind::Other;
}

}  // namespace

QPrinter& TForm_Main::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool TForm_Main::seq_modified() const {
    return RichEdit_seq->document()->isModified();
}

bool TForm_Main::para_modified() const {
    return Memo_para->document()->isModified() || engine_->params.modified();
}

void TForm_Main::mark_saved(Areas areas) {
    if (areas == Areas::SeqAndParams) RichEdit_seq->document()->setModified(false);
    param_view_->refresh();
    Memo_para->document()->setModified(false);
    engine_->params.set_modified(false);
}

// One question for whatever would be lost; its caption names the expression
// data when its edits are among them.
bool TForm_Main::confirm_discard(Areas areas, const char* question) {
    const bool seq = areas == Areas::SeqAndParams && seq_modified();
    const bool para = para_modified();
    if (!seq && !para) return true;
    const char* caption =
        seq ? "ファイルがセーブされていません" : "パラメータがセーブされていません";
    return host_->message_box(question, caption, Buttons::OkCancel, Icon::Exclamation,
                              Answer::Cancel) == Answer::Ok;
}

QString TForm_Main::ask_file(FileRequest::Kind kind, FileKind file, const QString& start) {
    FileRequest r;
    r.kind = kind;
    const bool seq = file == FileKind::Seq;
    r.filter = seq ? seq_filter() : par_filter();
    r.default_suffix = seq ? QStringLiteral("SEQ") : QStringLiteral("PAR");
    r.start = start.isEmpty() ? QString::fromStdString(engine_->settings.path) : start;
    return dialogs_.file(r);
}

std::vector<std::string> TForm_Main::seq_lines() const {
    const QString text = RichEdit_seq->toPlainText();
    std::vector<std::string> lines;
    if (text.isEmpty()) return lines;
    for (const QString& l : text.split(QLatin1Char('\n')))
        lines.push_back(l.toStdString());
    return lines;
}

// A text file read in the encoding it was read or saved in before; the
// encoding it was read in is kept for its saves.
bool TForm_Main::read_lines(const QString& path, std::vector<std::string>& lines) {
    const std::string file = path_of(QFileInfo(path).absoluteFilePath());
    TextEncoding read_as = TextEncoding::cp932;
    if (!read_text_file(path_of(path), lines, &read_as, known_encoding(*engine_, file))) {
        host_->set_status_text(load_failure_detail(path).toStdString());
        report_load_failure(*engine_);
        return false;
    }
    note_encoding(*engine_, file, read_as);
    return true;
}

// Saved in code page 932, or in UTF-8 once the user agreed for this file.
bool TForm_Main::save_lines(const QString& path, const std::vector<std::string>& lines) {
    const std::string file = path_of(QFileInfo(path).absoluteFilePath());
    const std::optional<TextEncoding> encoding = save_encoding(*engine_, file, lines);
    if (!encoding) return false;
    std::string reason;
    const FileResult r = write_text_file(path_of(path), lines, *encoding, &reason);
    if (r != FileResult::Ok) {
        report_save_failure(*engine_, r, reason);
        return false;
    }
    return true;
}

bool TForm_Main::load_seq_file(const QString& path, bool* refused) {
    std::vector<std::string> lines;
    if (!read_lines(path, lines)) return false;
    PlotBuffers& plots = plot_buffers(*engine_);
    const bool held = plots.plt_data != 0;
    const std::vector<std::string> expression = split_seq_lines(*engine_, lines, held, refused);
    if (!held) plt_alloc(*engine_);

    QString text;
    for (size_t i = 0; i < expression.size(); ++i) {
        if (i) text += QLatin1Char('\n');
        text += QString::fromStdString(expression[i]);
    }
    RichEdit_seq->setPlainText(text);
    Edit_Seq->clear();
    Edit_Val->clear();
    current_file_ = QFileInfo(path).absoluteFilePath();
    L_File_Name->setText(shown_name(path));
    engine_->line_no = 0;
    // New expression data: the next run starts at its first statement.
    if (!run_->busy()) {
        engine_->run.rd_pos = 0;
        engine_->run.resume = false;
        engine_->run.run_mode = RunMode::continuous;
        engine_->run.under_way = false;
        close_files(*engine_);
    }
    mark_saved(Areas::SeqAndParams);
    return true;
}

// The window is shown first, so that a file that cannot be read is reported
// over it rather than by a box standing alone.
void TForm_Main::open_start_file(const QStringList& args) {
    if (args.size() <= 1) return;
    show();
    load_seq_file(QDir::current().absoluteFilePath(args[1]));
}

bool TForm_Main::load_par_file(const QString& path) {
    std::vector<std::string> lines;
    if (!read_lines(path, lines)) return false;
    engine_->params.set_lines(std::move(lines));
    L_PF_Name->setText(shown_name(path));
    mark_saved(Areas::Params);
    return true;
}

void TForm_Main::Read_SeqClick() {
    if (!confirm_discard(Areas::SeqAndParams, "編集を破棄しますか？")) return;
    host_->set_status_text(" ");
    const QString path = ask_file(FileRequest::Open, FileKind::Seq, current_file_);
    if (path.isEmpty()) return;
    load_seq_file(path);
}

void TForm_Main::Read_ParaClick() {
    if (!confirm_discard(Areas::Params, "編集を破棄しますか？")) return;
    host_->set_status_text(" ");
    const QString path = ask_file(FileRequest::Open, FileKind::Par, QString());
    if (path.isEmpty()) return;
    load_par_file(path);
}

void TForm_Main::Rd_ExeClick() {
    if (!confirm_discard(Areas::SeqAndParams, "編集を破棄しますか？")) return;
    const QString path = ask_file(FileRequest::Open, FileKind::Seq, current_file_);
    if (path.isEmpty()) return;
    // A file whose sizes were refused is not run with other sizes than it asks for.
    bool refused = false;
    if (!load_seq_file(path, &refused) || refused) return;
    run_->exe();
}

bool TForm_Main::write_seq_file() {
    if (!save_lines(current_file_, seq_file_lines(*engine_, seq_lines()))) return false;
    L_File_Name->setText(shown_name(current_file_));
    mark_saved(Areas::SeqAndParams);
    return true;
}

void TForm_Main::Save_SeqClick() {
    host_->set_status_text(" ");
    const QString path = ask_file(FileRequest::Save, FileKind::Seq, current_file_);
    if (path.isEmpty()) return;
    if (QFileInfo::exists(path) &&
        host_->message_box("上書きしますか？", "ファイルが存在します", Buttons::OkCancel,
                           Icon::Exclamation, Answer::Ok) != Answer::Ok) {
        return;
    }
    current_file_ = QFileInfo(path).absoluteFilePath();
    write_seq_file();
}

// A cancelled question or dialog ends the command: nothing is written.
void TForm_Main::Save_ovrClick() {
    host_->set_status_text(" ");
    if (current_file_.isEmpty() || !QFileInfo::exists(current_file_)) {
        if (host_->message_box("作成しますか？", "ファイルが存在しません", Buttons::OkCancel,
                               Icon::Exclamation, Answer::Ok) != Answer::Ok) {
            return;
        }
        const QString path = ask_file(FileRequest::Save, FileKind::Seq, current_file_);
        if (path.isEmpty()) return;
        current_file_ = QFileInfo(path).absoluteFilePath();
    }
    write_seq_file();
}

void TForm_Main::Save_ParaClick() {
    const QString path = ask_file(FileRequest::Save, FileKind::Par, QString());
    if (path.isEmpty()) return;
    param_view_->refresh();
    if (!save_lines(path, engine_->params.lines())) return;
    L_PF_Name->setText(shown_name(path));
    mark_saved(Areas::Params);
}

void TForm_Main::PrintSetClick() {
    dialogs_.print_setup(printer());
}

void TForm_Main::print_seq(QPrinter& p) {
    p.setDocName(L_File_Name->text());
    QTextDocument doc;
    doc.setDefaultFont(RichEdit_seq->font());
    doc.setPlainText(RichEdit_seq->toPlainText());
    doc.setMetaInformation(QTextDocument::DocumentTitle, L_File_Name->text());
    doc.print(&p);
}

void TForm_Main::Print1Click() {
    QPrinter& p = printer();
    if (!dialogs_.print(p)) return;
    print_seq(p);
}

void TForm_Main::Font1Click() {
    const std::optional<QFont> f = dialogs_.font(RichEdit_seq->font());
    if (!f) return;
    RichEdit_seq->setFont(*f);
    Memo_para->setFont(*f);
}

// Files are taken by the window even during a run, which reads none of them:
// the text areas would paste their addresses.
void TForm_Main::dragEnterEvent(QDragEnterEvent* event) {
    if (drop_kind(event->mimeData()) != DropKind::None) event->acceptProposedAction();
}

// A dropped file is read as its read command would, with the same question.
void TForm_Main::dropEvent(QDropEvent* event) {
    const DropKind kind = drop_kind(event->mimeData());
    if (kind == DropKind::None) return;
    event->acceptProposedAction();
    if (run_->busy()) return;
    const QString path = event->mimeData()->urls().first().toLocalFile();
    if (kind == DropKind::Other) {
        host_->set_status_text(
            "読み込めるのは式データ（.SEQ）とパラメータ（.PAR）のファイル一つです: " +
            QFileInfo(path).fileName().toStdString());
        return;
    }
    if (kind == DropKind::Seq) {
        if (confirm_discard(Areas::SeqAndParams, "編集を破棄しますか？")) load_seq_file(path);
    } else if (confirm_discard(Areas::Params, "編集を破棄しますか？")) {
        load_par_file(path);
    }
}

}  // namespace qv
