// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the expression data and the expression box.
#include "ui/seq_highlighter.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

#include "core/text_util.h"

namespace qv {

namespace {

// Block states: bits 0-2 the flags, then the two depths, each offset into 10 bits.
constexpr int depth_bits = 10;
constexpr int depth_offset = 1 << (depth_bits - 1);
constexpr int depth_mask = (1 << depth_bits) - 1;

int clamp_depth(int d) {
    return std::clamp(d, -depth_offset, depth_offset - 1) + depth_offset;
}

int encode(const SeqLineState& s) {
    return (s.open ? 1 : 0) | (s.started ? 2 : 0) | (s.blk ? 4 : 0) | clamp_depth(s.paren) << 3 |
           clamp_depth(s.brace) << (3 + depth_bits);
}

}  // namespace

QTextCharFormat span_format(SeqSpanKind kind) {
    QTextCharFormat f;
    switch (kind) {
        case SeqSpanKind::comment:
            f.setForeground(QColor(0x3f, 0x7f, 0x5f));
            f.setFontItalic(true);
            break;
        case SeqSpanKind::unread:
            // Never read by a run: greyed and struck through.
            f.setForeground(QColor(0x99, 0x99, 0x99));
            f.setFontStrikeOut(true);
            f.setToolTip(QString::fromUtf8("この行の最初の文の後ろは実行されません"));
            break;
        case SeqSpanKind::keyword:
            f.setForeground(QColor(0x00, 0x33, 0xb3));
            f.setFontWeight(QFont::Bold);
            break;
        case SeqSpanKind::label:
            f.setForeground(QColor(0x8b, 0x00, 0x8b));
            f.setFontWeight(QFont::Bold);
            break;
        case SeqSpanKind::string:
            f.setForeground(QColor(0xa3, 0x15, 0x15));
            break;
        case SeqSpanKind::number:
            f.setForeground(QColor(0x09, 0x86, 0x58));
            break;
    }
    return f;
}

QList<QTextLayout::FormatRange> format_ranges(const std::string& utf8,
                                              const std::vector<SeqSpan>& spans) {
    // UTF-16 index of each byte offset (a continuation byte: its character's).
    std::vector<int> at(utf8.size() + 1, 0);
    int u = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        at[i] = u;
        if (!is_utf8_continuation(utf8[i])) u += c >= 0xF0 ? 2 : 1;
    }
    at[utf8.size()] = u;
    QList<QTextLayout::FormatRange> out;
    for (const SeqSpan& s : spans) {
        const size_t end = std::min(s.start + s.length, utf8.size());
        QTextLayout::FormatRange r;
        r.start = at[s.start];
        r.length = at[end] - r.start;
        r.format = span_format(s.kind);
        if (r.length > 0) out.push_back(r);
    }
    return out;
}

SeqHighlighter::SeqHighlighter(Engine& engine, QTextDocument* document)
    : QSyntaxHighlighter(document), e_(engine) {}

SeqLineState SeqHighlighter::state_of(int block_state) {
    SeqLineState s;
    if (block_state < 0) return s;
    s.open = block_state & 1;
    s.started = block_state & 2;
    s.blk = (block_state & 4) ? 1 : 0;
    s.paren = ((block_state >> 3) & depth_mask) - depth_offset;
    s.brace = ((block_state >> (3 + depth_bits)) & depth_mask) - depth_offset;
    return s;
}

void SeqHighlighter::highlightBlock(const QString& text) {
    SeqLineState state = state_of(previousBlockState());
    const std::string line = text.toStdString();
    const auto spans = classify_seq_line(e_, line, state);
    for (const auto& r : format_ranges(line, spans))
        setFormat(r.start, r.length, r.format);
    setCurrentBlockState(encode(state));
}

void ParamHighlighter::highlightBlock(const QString& text) {
    const std::string line = text.toStdString();
    for (const auto& r : format_ranges(line, classify_param_line(line)))
        setFormat(r.start, r.length, r.format);
}

ExprBoxHighlighter::ExprBoxHighlighter(QLineEdit* box) : QObject(box), box_(box) {
    connect(box, &QLineEdit::textChanged, this, &ExprBoxHighlighter::apply);
    apply();
}

void ExprBoxHighlighter::apply() {
    const std::string text = box_->text().toStdString();
    ranges_ = format_ranges(text, classify_expr_box(text));
    // Preedit attributes are relative to the cursor.
    QList<QInputMethodEvent::Attribute> attrs;
    const int cursor = box_->cursorPosition();
    for (const auto& r : ranges_)
        attrs.append({QInputMethodEvent::TextFormat, r.start - cursor, r.length, r.format});
    QInputMethodEvent event(QString(), attrs);
    QCoreApplication::sendEvent(box_, &event);
}

}  // namespace qv
