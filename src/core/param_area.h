// SPDX-License-Identifier: GPL-3.0-or-later
// ParamArea: the model of the parameter area, shared by the engine and the window.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv {

// The name a parameter line defines: the blank-free text before its first '='
// (the whole blank-free line when it has none).
std::string param_line_name(std::string_view line);

// The blank-free text after the first '=', and whether there is an '='.
bool param_line_value(std::string_view line, std::string& value);

// Parameter lines with an index from name to the first line of that name, so a
// lookup does not scan every line. The index is rebuilt lazily after edits
// that can move names; appends and same-name replacements keep it current.
class ParamTable {
  public:
    size_t size() const { return lines_.size(); }
    const std::string& line(size_t i) const { return lines_[i]; }
    const std::vector<std::string>& lines() const { return lines_; }

    void set_lines(std::vector<std::string> lines);
    void append(std::string line);
    void replace(size_t i, std::string line);
    void clear();

    // Index of the first line defining name, or -1.
    int find(std::string_view name) const;

    // The value line i reads back as, noted by whoever wrote it (a stored
    // value: see note_line_value); nullptr when none was noted since the
    // line was last set.
    const double* noted(size_t i) const {
        return i < noted_.size() && noted_[i].valid ? &noted_[i].value : nullptr;
    }
    void note(size_t i, double value) {
        if (i < noted_.size()) noted_[i] = {value, true};
    }

    // A stamp no other table shares, renewed by every edit that can move or
    // remove a name's first line; appends and replacements under the same
    // name keep it. While it stays, a name found stays on its line.
    uint64_t layout() const { return layout_; }

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void rebuild() const;

    std::vector<std::string> lines_;
    struct Noted {
        double value = 0.0;
        bool valid = false;
    };
    std::vector<Noted> noted_;  // beside lines_, one per line
    mutable std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
    mutable bool index_valid_ = true;
    uint64_t layout_ = new_layout();
    static uint64_t new_layout();
};

// The parameter area (Memo_para) as a model shared by the engine and the
// window: every access holds the lock, and each change bumps a counter the
// window polls to repaint at most once per frame.
class ParamArea {
  public:
    template <class F>
    auto read(F&& f) const {
        std::lock_guard lock(mutex_);
        return f(table_);
    }
    template <class F>
    auto write(F&& f) {
        std::lock_guard lock(mutex_);
        changes_.fetch_add(1, std::memory_order_relaxed);
        modified_ = true;
        return f(table_);
    }

    std::vector<std::string> lines() const;
    void set_lines(std::vector<std::string> lines);
    void append(std::string line);
    void clear();
    size_t size() const;

    uint64_t changes() const { return changes_.load(std::memory_order_relaxed); }

    // The window asks once per frame for the values a worker holds in place
    // of their lines (script/fast_loop.h); the worker writes them at its next
    // pass and takes the request.
    void want_view() { view_wanted_.store(true, std::memory_order_relaxed); }
    bool take_view_request() {
        return view_wanted_.load(std::memory_order_relaxed) &&
               view_wanted_.exchange(false, std::memory_order_relaxed);
    }
    bool modified() const;
    void set_modified(bool m);

  private:
    mutable std::mutex mutex_;
    ParamTable table_;
    std::atomic<uint64_t> changes_{0};
    std::atomic<bool> view_wanted_{false};
    bool modified_ = false;
};

}  // namespace qv
