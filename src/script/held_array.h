// SPDX-License-Identifier: GPL-3.0-or-later
// HeldArrays: the elements a compiled loop holds, by array and integer index.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/index_map.h"
#include "core/parameters.h"

namespace qv {

// The elements (a[5]) the indexed names of a compiled loop meet during a run,
// held by their array and the integer their index names, without their names
// as texts: an element's name is made only where a line needs it. The
// records are small and never move (blocks of a fixed size), so a fill of
// many elements costs little memory.
class HeldArrays {
  public:
    struct Element {
        int64_t index = 0;
        double raw = 0.0;      // the value last stored (its text is made from it)
        double value = 0.0;    // the value its line reads back as
        double written = 0.0;  // the raw value of the line last written
        int32_t line = -1;     // its line in the store, -1 when not known
        uint32_t array = 0;
        bool valid = false;  // value can be read
        bool dirty = false;
        enum Line : uint8_t { none, as_read, as_written } state = none;  // what its line is
    };

    // The array of a base name without a sign, made at compiling.
    uint32_t array_of(const std::string& base);
    // The row base[index] of an array, itself an array (m[2] of m[i][j]),
    // made when first met: it is stored into where its array is.
    uint32_t row_of(uint32_t array, int64_t index) {
        const int found = arrays_[array].rows.find(index);
        return found >= 0 ? static_cast<uint32_t>(found) : add_row(array, index);
    }
    size_t rows_made() const { return arrays_.size() - fixed_; }
    void stored_into(uint32_t array) { arrays_[array].stored = true; }
    bool is_stored(uint32_t array) const { return arrays_[array].stored; }
    const std::string& base(uint32_t array) const { return arrays_[array].base; }

    // The position of an element met in this run, or -1.
    int find(uint32_t array, int64_t index) const { return arrays_[array].held.find(index); }
    // A new element at the next position.
    Element& add(uint32_t array, int64_t index);
    size_t size() const { return size_; }
    Element& operator[](size_t n) { return blocks_[n / block][n % block]; }
    const Element& operator[](size_t n) const { return blocks_[n / block][n % block]; }

    // The line an element of an array the loop stores into had when it was
    // read (for a store someone else wrote meanwhile, where lines are
    // compared as texts).
    void keep_read_line(size_t n, std::string line) { read_lines_[n] = std::move(line); }
    const std::string* read_line(size_t n) const {
        const auto it = read_lines_.find(n);
        return it == read_lines_.end() ? nullptr : &it->second;
    }
    std::string name(const Element& el) const;

    // Whether an element of an array the loop never stores into is read from
    // the store rather than held: so while the loop has not come back to an
    // index it read before (a sweep reads each once).
    bool read_directly(uint32_t array, int64_t index) {
        Array& a = arrays_[array];
        if (a.stored || !a.direct) return false;
        if (a.seen && index >= a.seen_low && index <= a.seen_high) return a.direct = false;
        a.seen_low = a.seen ? std::min(a.seen_low, index) : index;
        a.seen_high = a.seen ? std::max(a.seen_high, index) : index;
        a.seen = true;
        return true;
    }

    // The elements read ahead of an array, base[low] .. base[low + size - 1].
    struct Ahead {
        int64_t low = 0;
        std::vector<ElementAhead> found;
        uint64_t layout = 0;
        bool has(int64_t k) const {
            return k >= low && k - low < static_cast<int64_t>(found.size());
        }
    };
    Ahead& ahead(uint32_t array) { return arrays_[array].ahead; }
    // Read afresh from the next use on (the store was written).
    void forget_ahead() {
        for (Array& a : arrays_)
            a.ahead.found.clear();
    }

    // Every element and row dropped: they are read afresh when met again.
    void clear();
    void forget();  // the arrays too, before compiling again

  private:
    static constexpr size_t block = 4096;
    struct Array {
        std::string base;
        bool stored = false;
        IndexMap held;
        IndexMap rows;  // its rows' arrays by index
        bool direct = true, seen = false;
        int64_t seen_low = 0, seen_high = 0;
        Ahead ahead;
    };
    uint32_t add_row(uint32_t array, int64_t index);

    std::vector<Array> arrays_;
    size_t fixed_ = 0;  // the arrays made at compiling; rows come after them
    std::vector<std::unique_ptr<Element[]>> blocks_;
    size_t size_ = 0;
    std::unordered_map<size_t, std::string> read_lines_;
};

}  // namespace qv
