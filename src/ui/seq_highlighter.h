// SPDX-License-Identifier: GPL-3.0-or-later
// Syntax colours of the expression data and the expression box, from the
// reader's own spans (script/seq_lexer.h).
#pragma once

#include <string>
#include <vector>

#include <QList>
#include <QObject>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextLayout>

#include "core/engine.h"
#include "script/seq_lexer.h"

class QLineEdit;

namespace qv {

// The format of each kind of span.
QTextCharFormat span_format(SeqSpanKind kind);

// The spans of a UTF-8 text as format ranges over its UTF-16 text.
QList<QTextLayout::FormatRange> format_ranges(const std::string& utf8,
                                              const std::vector<SeqSpan>& spans);

// Colours RichEdit_seq line by line; a block's state carries the reader's
// state into the next line, so a statement over several lines is followed.
class SeqHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
  public:
    SeqHighlighter(Engine& engine, QTextDocument* document);

    // The reader's state after a block (before the first: a fresh one).
    static SeqLineState state_of(int block_state);

  protected:
    void highlightBlock(const QString& text) override;

  private:
    Engine& e_;
};

// Colours the values of Memo_para that read as numbers (unit suffixes too).
class ParamHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
  public:
    explicit ParamHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

  protected:
    void highlightBlock(const QString& text) override;
};

// Colours Edit_Seq as the single calculation reads it. A QLineEdit has no
// highlighter: its formats are set as preedit attributes, which it draws.
class ExprBoxHighlighter : public QObject {
    Q_OBJECT
  public:
    explicit ExprBoxHighlighter(QLineEdit* box);

    // The ranges set on the box last.
    const QList<QTextLayout::FormatRange>& ranges() const { return ranges_; }

  private:
    void apply();

    QLineEdit* box_;
    QList<QTextLayout::FormatRange> ranges_;
};

}  // namespace qv
