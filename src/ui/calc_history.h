// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation history of the expression box: each computed expression
// with its result, recalled with Up and Down, kept in a small file between
// sessions.
#pragma once

#include <optional>
#include <vector>

#include <QString>

namespace qv {

struct HistoryEntry {
    QString expr;
    QString result;
    bool operator==(const HistoryEntry&) const = default;
};

class CalcHistory {
  public:
    // Older entries go first when there are more.
    static constexpr size_t max_entries = 500;

    // Reads the file if there is one; an empty name keeps the history in
    // memory only.
    explicit CalcHistory(QString file);

    // $XDG_STATE_HOME/quenvor/history, or ~/.local/state/quenvor/history.
    static QString default_file();

    const QString& file() const { return file_; }
    const std::vector<HistoryEntry>& entries() const { return entries_; }

    // A computed expression; the same expression and result as the newest
    // entry are not kept twice. Writes the file and ends a recall.
    void add(const QString& expr, const QString& result);
    // Empties the history and its file.
    void clear();

    // Up: the next older expression (the text being typed is kept for the way
    // back); none at the oldest. Down: the next newer one, then the kept
    // text; none when no recall is going on.
    std::optional<QString> older(const QString& typed);
    std::optional<QString> newer();
    void end_recall() { pos_ = -1; }

  private:
    void load();
    void save() const;

    QString file_;
    std::vector<HistoryEntry> entries_;  // oldest first
    long pos_ = -1;                      // the entry being recalled; -1: none
    QString typed_;
};

}  // namespace qv
