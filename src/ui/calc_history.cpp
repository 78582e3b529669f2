// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation history and its file: one entry a line, expression and
// result separated by a tab, UTF-8.
#include "ui/calc_history.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace qv {

namespace {

constexpr char separator = '\t';

// One line of the file: the expression box holds one line, but a pasted text
// may bring breaks or tabs of its own.
QString flat(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

}  // namespace

CalcHistory::CalcHistory(QString file) : file_(std::move(file)) {
    load();
}

QString CalcHistory::default_file() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/quenvor/history");
}

void CalcHistory::load() {
    entries_.clear();
    if (file_.isEmpty()) return;
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf(QLatin1Char(separator));
        if (tab <= 0) continue;  // no expression: not an entry
        entries_.push_back({line.left(tab), line.mid(tab + 1)});
    }
    if (entries_.size() > max_entries)
        entries_.erase(entries_.begin(), entries_.end() - static_cast<long>(max_entries));
}

void CalcHistory::save() const {
    if (file_.isEmpty()) return;
    if (entries_.empty()) {
        QFile::remove(file_);
        return;
    }
    QDir().mkpath(QFileInfo(file_).absolutePath());
    QSaveFile f(file_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    QByteArray bytes;
    for (const HistoryEntry& e : entries_) {
        bytes += e.expr.toUtf8();
        bytes += separator;
        bytes += e.result.toUtf8();
        bytes += '\n';
    }
    f.write(bytes);
    f.commit();  // a history that cannot be written stays in memory
}

void CalcHistory::add(const QString& expr, const QString& result) {
    end_recall();
    const HistoryEntry e{flat(expr).trimmed(), flat(result)};
    if (e.expr.isEmpty()) return;
    if (!entries_.empty() && entries_.back() == e) return;
    entries_.push_back(e);
    if (entries_.size() > max_entries) entries_.erase(entries_.begin());
    save();
}

void CalcHistory::clear() {
    end_recall();
    entries_.clear();
    save();
}

std::optional<QString> CalcHistory::older(const QString& typed) {
    if (entries_.empty() || pos_ == 0) return std::nullopt;
    if (pos_ < 0) {
        typed_ = typed;
        pos_ = static_cast<long>(entries_.size());
    }
    --pos_;
    return entries_[static_cast<size_t>(pos_)].expr;
}

std::optional<QString> CalcHistory::newer() {
    if (pos_ < 0) return std::nullopt;
    if (++pos_ >= static_cast<long>(entries_.size())) {
        pos_ = -1;
        return typed_;
    }
    return entries_[static_cast<size_t>(pos_)].expr;
}

}  // namespace qv
