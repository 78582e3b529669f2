// SPDX-License-Identifier: GPL-3.0-or-later
// The running indicator and the marked line of a run.
#include "ui/run_view.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QLabel>
#include <QStatusBar>
#include <QTextBlock>

#include "script/qv_exe.h"
#include "script/seq_lexer.h"
#include "ui/labels.h"
#include "ui/seq_editor.h"
#include "ui/seq_highlighter.h"

namespace qv {

RunView::RunView(Engine& engine, RunControl& run, SeqEditor* seq, std::vector<QWidget*> areas,
                 QStatusBar* bar, QObject* parent)
    : QObject(parent), e_(engine), run_(run), seq_(seq), areas_(std::move(areas)) {
    indicator_ = make_label("Label_run", QString::fromUtf8("● 実行中"), bar);
    indicator_->setStyleSheet(QStringLiteral("QLabel { color: #b03000; padding: 0 6px; }"));
    indicator_->setToolTip(QString::fromUtf8("式データを実行しています（F6: 一時停止, F8: 中止）"));
    bar->addPermanentWidget(indicator_);
    indicator_->hide();
}

void RunView::show_running(bool on) {
    indicator_->setVisible(on);
    for (QWidget* w : areas_) {
        // The text areas stay editable: the busy cursor, not the wait cursor.
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        QWidget* target = area ? area->viewport() : w;
        target->setCursor(on ? Qt::BusyCursor : Qt::IBeamCursor);
    }
}

void RunView::started() {
    box_line_ = 0;
    reports_ = e_.error_reports;
    seq_->clear_mark();
    show_running(true);
}

void RunView::cancelled() {
    if (!run_.busy()) seq_->clear_mark();
}

void RunView::before_box() {
    // The first error box of the run: report_error has counted it already.
    if (run_.busy() && box_line_ == 0 && e_.error_reports > reports_) box_line_ = e_.line_no;
}

int RunView::next_statement_line() const {
    const QTextDocument* doc = seq_->document();
    if (e_.run.suspended) {
        // Paused inside a loop or block: the run goes on in that statement,
        // the one that began last up to the line it had read to.
        SeqLineState state;
        int start = -1;
        QTextBlock b = doc->begin();
        for (int i = 0; b.isValid() && i < e_.line_no; ++i, b = b.next()) {
            const std::string line = b.text().toStdString();
            if (!(state.open && state.started) && seq_line_has_statement(e_, line, state))
                start = i;
            classify_seq_line(e_, line, state);
        }
        return start;
    }
    const int pos = e_.run.rd_pos;
    if (pos < 0) return -1;
    // rd_pos counts bytes of the UTF-8 text the run read, lines ended by LF.
    const std::string text = doc->toPlainText().toStdString();
    if (static_cast<size_t>(pos) > text.size()) return -1;
    int line = static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n'));
    const SeqLineState fresh;
    for (QTextBlock b = doc->findBlockByNumber(line); b.isValid(); b = b.next(), ++line) {
        if (seq_line_has_statement(e_, b.text().toStdString(), fresh)) return line;
    }
    return -1;
}

void RunView::ended() {
    show_running(false);
    const StmtCode code = run_.wait();
    // A step that fails ends as a step (seq_stepped): the error counts first.
    if (e_.error_reports > reports_ && box_line_ > 0) {
        seq_->mark_line(box_line_ - 1, SeqEditor::Mark::error);
    } else if (code == seq_stepped) {
        const int line = next_statement_line();
        if (line >= 0) {
            seq_->mark_line(line, SeqEditor::Mark::next);
            // The label names the marked line, the one the next step runs,
            // rather than the last line read.
            e_.host.set_status_label("行番号: " + std::to_string(line + 1));
        }
    }
}

}  // namespace qv
