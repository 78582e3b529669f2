// SPDX-License-Identifier: GPL-3.0-or-later
// Memo_para over the engine's parameter area: edits in at once, writes shown per frame.
#include "ui/param_area_view.h"

#include <algorithm>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace qv {

std::vector<std::string> memo_lines(const QString& text) {
    std::vector<std::string> lines;
    if (text.isEmpty()) return lines;
    const QStringList parts = text.split(QLatin1Char('\n'));
    const qsizetype n = parts.back().isEmpty() ? parts.size() - 1 : parts.size();
    lines.reserve(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        lines.push_back(parts[i].toStdString());
    return lines;
}

QString memo_text(const std::vector<std::string>& lines) {
    QString text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += QLatin1Char('\n');
        text += QString::fromStdString(lines[i]);
    }
    // A final empty line needs its own break, or it would read back as none.
    if (!lines.empty() && lines.back().empty()) text += QLatin1Char('\n');
    return text;
}

namespace {

// Frame interval of the coalesced display.
constexpr int frame_ms = 16;

// Where a position ends up after [from, old_end) is replaced by `inserted`
// characters: text before the change keeps its place, text after it moves, and
// a position inside the replaced text goes to the end of what replaced it.
int moved(int pos, int from, int old_end, int inserted) {
    if (pos <= from) return pos;
    if (pos >= old_end) return pos + inserted - (old_end - from);
    return from + std::min(pos - from, inserted);
}

}  // namespace

ParamAreaView::ParamAreaView(ParamArea& model, QPlainTextEdit* view, QObject* parent)
    : QObject(parent), model_(model), view_(view) {
    shown_ = model_.changes() + 1;  // show the model once at the start
    refresh();
    connect(view_, &QPlainTextEdit::textChanged, this, &ParamAreaView::user_edited);
    connect(&frame_, &QTimer::timeout, this, &ParamAreaView::refresh);
    frame_.start(frame_ms);
}

void ParamAreaView::refresh() {
    // A compiled loop holds its values until it is asked for them: they come
    // in as changes by the next frame.
    model_.want_view();
    if (model_.changes() == shown_) return;
    show_model();
}

void ParamAreaView::user_edited() {
    if (applying_) return;
    std::vector<std::string> lines = memo_lines(view_->toPlainText());
    // The count read under the lock is this very write, so a write of the
    // engine that follows it is still seen as new.
    shown_ = model_.write([&](ParamTable& t) {
        t.set_lines(std::move(lines));
        return model_.changes();
    });
}

void ParamAreaView::show_model() {
    uint64_t changes = 0;
    const QString target = model_.read([&](const ParamTable& t) {
        changes = model_.changes();
        return memo_text(t.lines());
    });
    shown_ = changes;

    const QString current = view_->toPlainText();
    // The model does not keep a final empty line the user has just opened.
    if (memo_lines(current) == memo_lines(target)) return;

    // Replace only the part that differs, so the user's cursor, selection and
    // scroll position stay where they were for the usual case of appended or
    // replaced lines.
    const int n_old = static_cast<int>(current.size());
    const int n_new = static_cast<int>(target.size());
    int prefix = 0;
    while (prefix < n_old && prefix < n_new && current[prefix] == target[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < n_old - prefix && suffix < n_new - prefix &&
           current[n_old - 1 - suffix] == target[n_new - 1 - suffix]) {
        ++suffix;
    }
    // Never split a surrogate pair between kept and replaced text.
    if (prefix > 0 && current[prefix - 1].isHighSurrogate()) --prefix;
    if (suffix > 0 && current[n_old - suffix].isLowSurrogate()) --suffix;

    const int old_end = n_old - suffix;
    const int inserted = n_new - suffix - prefix;

    QTextCursor user = view_->textCursor();
    const int want_pos = moved(user.position(), prefix, old_end, inserted);
    const int want_anchor = moved(user.anchor(), prefix, old_end, inserted);

    applying_ = true;
    QTextCursor edit(view_->document());
    edit.setPosition(prefix);
    edit.setPosition(old_end, QTextCursor::KeepAnchor);
    edit.insertText(target.mid(prefix, inserted));
    applying_ = false;

    user = view_->textCursor();
    if (user.position() != want_pos || user.anchor() != want_anchor) {
        user.setPosition(want_anchor);
        user.setPosition(want_pos, QTextCursor::KeepAnchor);
        view_->setTextCursor(user);
    }
}

bool ParamAreaView::cursor_to_open_value(const std::vector<std::string>& names, int after) {
    refresh();
    const QTextDocument* doc = view_->document();
    const int n = doc->blockCount();
    for (int k = 1; k <= n; ++k) {
        const QTextBlock b = doc->findBlockByNumber(((after + k) % n + n) % n);
        const std::string line = b.text().toStdString();
        const std::string name = param_line_name(line);
        std::string value;
        if (name.empty() || !param_line_value(line, value) || !value.empty()) continue;
        if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end()) continue;
        QTextCursor c(b);
        c.movePosition(QTextCursor::EndOfBlock);
        view_->setTextCursor(c);
        return true;
    }
    return false;
}

}  // namespace qv
