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

#include "core/index_map.h"

namespace qv {

// The name a parameter line defines: the blank-free text before its first '='
// (the whole blank-free line when it has none).
std::string param_line_name(std::string_view line);

// The blank-free text after the first '=', and whether there is an '='.
bool param_line_value(std::string_view line, std::string& value);

// A name of an element as calc_para writes it: base[k], base without a bracket
// and k an integer in its shortest text ("0", "-12", never "-0" or "007"), or
// an element of a row, base[j][k] (base[j] is its base), each index so.
struct ElementName {
    std::string_view base;
    int64_t index = 0;
};
bool element_name(std::string_view name, ElementName& out);

// Parameter lines with an index from name to the first line of that name, so a
// lookup does not scan every line. The index is rebuilt lazily after edits
// that can move names; appends and same-name replacements keep it current.
// Element names (base[k]) are indexed by base and k, so a loop over an array
// finds and appends its elements without making or hashing their names.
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
    // find of the element name base[index].
    int find_element(std::string_view base, int64_t index) const;
    // The first lines of base's elements by index (IndexMap::find), for many
    // lookups in a row; valid until the table changes.
    const IndexMap& elements(std::string_view base) const;
    // append of a line whose name is the element name base[index].
    void append_element(std::string line, std::string_view base, int64_t index);
    // Room for `lines` lines in all.
    void reserve(size_t lines);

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
    void index_line(std::string name, size_t i) const;
    IndexMap* elements_of(std::string_view base) const;

    std::vector<std::string> lines_;
    struct Noted {
        double value = 0.0;
        bool valid = false;
    };
    std::vector<Noted> noted_;  // beside lines_, one per line
    mutable std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
    mutable std::unordered_map<std::string, IndexMap, Hash, std::equal_to<>> elements_;  // by base
    // The base met last (a loop meets one array many times in a row); a copy
    // of the table starts without it, as it points into this table's map.
    struct LastBase {
        const std::string* base = nullptr;
        IndexMap* elements = nullptr;
        LastBase() = default;
        LastBase(const LastBase&) {}
        LastBase& operator=(const LastBase&) {
            base = nullptr;
            return *this;
        }
    };
    mutable LastBase last_;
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

    // write, but only while the change count is still `since`: false, with
    // nothing written, once someone else wrote after it.
    template <class F>
    bool write_since(uint64_t since, F&& f) {
        std::lock_guard lock(mutex_);
        if (changes_.load(std::memory_order_relaxed) != since) return false;
        changes_.fetch_add(1, std::memory_order_relaxed);
        modified_ = true;
        f(table_);
        return true;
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
