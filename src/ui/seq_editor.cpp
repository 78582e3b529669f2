// SPDX-License-Identifier: GPL-3.0-or-later
// The gutter of line numbers and the marked line of the expression data.
#include "ui/seq_editor.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

namespace qv {

// Paints the numbers for its editor.
class SeqGutter : public QWidget {
  public:
    explicit SeqGutter(SeqEditor* editor) : QWidget(editor), editor_(editor) {
        setObjectName(QStringLiteral("RichEdit_seq_gutter"));
    }
    QSize sizeHint() const override { return {editor_->gutter_width(), 0}; }

  protected:
    void paintEvent(QPaintEvent* event) override { editor_->paint_gutter(event); }

  private:
    SeqEditor* editor_;
};

namespace {

const QColor next_colour(0xff, 0xf3, 0xb0);   // the next statement: pale yellow
const QColor error_colour(0xff, 0xd0, 0xd0);  // the failing line: pale red

}  // namespace

SeqEditor::SeqEditor(QWidget* parent) : QPlainTextEdit(parent), gutter_(new SeqGutter(this)) {
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { update_margins(); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0) {
            gutter_->scroll(0, dy);
        } else {
            gutter_->update(0, rect.y(), gutter_->width(), rect.height());
        }
        if (rect.contains(viewport()->rect())) update_margins();
    });
    // Any edit of the text takes the mark away; the highlighter's colouring
    // changes no revision.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int, int) {
        if (mark_ != Mark::none && document()->revision() != mark_revision_) clear_mark();
    });
    update_margins();
}

int SeqEditor::gutter_width() const {
    int digits = 1;
    for (int n = std::max(1, blockCount()); n >= 10; n /= 10)
        ++digits;
    digits = std::max(digits, 2);
    return 10 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

// The gutter follows the digits of the line count and the font.
void SeqEditor::update_margins() {
    const int w = gutter_width();
    if (viewportMargins().left() != w) setViewportMargins(w, 0, 0, 0);
    const QRect cr = contentsRect();
    const QRect g(cr.left(), cr.top(), w, cr.height());
    if (gutter_->geometry() != g) gutter_->setGeometry(g);
}

void SeqEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    update_margins();
}

std::vector<std::pair<int, int>> SeqEditor::visible_numbers() const {
    std::vector<std::pair<int, int>> out;
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int bottom_limit = viewport()->height();
    while (block.isValid() && top <= bottom_limit) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible()) out.emplace_back(block.blockNumber() + 1, top);
        block = block.next();
        top += height;
    }
    return out;
}

void SeqEditor::paint_gutter(QPaintEvent* event) {
    QPainter p(gutter_);
    p.fillRect(event->rect(), QColor(0xf0, 0xf0, 0xf0));
    p.setPen(QColor(0xd0, 0xd0, 0xd0));
    p.drawLine(gutter_->width() - 1, event->rect().top(), gutter_->width() - 1,
               event->rect().bottom());
    p.setFont(font());
    const int h = fontMetrics().height();
    for (const auto& [number, top] : visible_numbers()) {
        const bool marked = mark_ != Mark::none && number - 1 == line_;
        if (marked)
            p.fillRect(0, top, gutter_->width() - 1, h,
                       mark_ == Mark::error ? error_colour : next_colour);
        p.setPen(marked ? QColor(0x20, 0x20, 0x20) : QColor(0x88, 0x88, 0x88));
        p.drawText(0, top, gutter_->width() - 5, h, Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(number));
    }
}

QString SeqEditor::tip_at(const QPoint& pos) const {
    const QTextCursor c = cursorForPosition(pos);
    const QTextBlock block = c.block();
    // The character under the point, not the gap before it.
    const QRect r = cursorRect(c);
    const int at = c.positionInBlock() - (pos.x() < r.left() && c.positionInBlock() > 0 ? 1 : 0);
    for (const auto& f : block.layout()->formats())
        if (at >= f.start && at < f.start + f.length) return f.format.toolTip();
    return {};
}

bool SeqEditor::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = tip_at(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport());
        }
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void SeqEditor::mark_line(int line, Mark kind) {
    if (line < 0 || line >= blockCount() || kind == Mark::none) {
        clear_mark();
        return;
    }
    mark_ = kind;
    line_ = line;
    mark_revision_ = document()->revision();
    show_mark();
    if (kind == Mark::error) {
        QTextCursor c(document()->findBlockByNumber(line));
        setTextCursor(c);
        centerCursor();
    } else {
        // Keep the user's cursor and selection; only bring the line into
        // view (without wrapping the scroll bar counts lines).
        const int first = firstVisibleBlock().blockNumber();
        const int shown = std::max(1, viewport()->height() / std::max(1, fontMetrics().height()));
        if (line < first || line >= first + shown)
            verticalScrollBar()->setValue(std::max(0, line - shown / 2));
    }
}

void SeqEditor::clear_mark() {
    mark_ = Mark::none;
    line_ = -1;
    show_mark();
}

void SeqEditor::show_mark() {
    QList<QTextEdit::ExtraSelection> marks;
    if (mark_ != Mark::none) {
        QTextEdit::ExtraSelection s;
        s.format.setBackground(mark_ == Mark::error ? error_colour : next_colour);
        s.format.setProperty(QTextFormat::FullWidthSelection, true);
        s.cursor = QTextCursor(document()->findBlockByNumber(line_));
        marks.append(s);
    }
    setExtraSelections(marks);
    gutter_->update();
}

}  // namespace qv
