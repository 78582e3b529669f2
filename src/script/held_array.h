// SPDX-License-Identifier: GPL-3.0-or-later
// HeldArrays: the elements a compiled loop holds, by array and integer index.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/index_map.h"
#include "core/parameters.h"

namespace qv {

// The elements (a[5]) the indexed names of a compiled loop meet during a run,
// held by their array and the integer their index names, without their names
// as texts: an element's name is made only where a line needs it.
class HeldArrays {
  public:
    static constexpr uint32_t no_line = UINT32_MAX;
    struct Element {
        int64_t index = 0;
        double raw = 0.0;      // the value last stored (its text is made from it)
        double written = 0.0;  // the raw value of the line last written
        ParamSlot where;
        uint32_t array = 0;
        uint32_t read_at = no_line;  // its line as read, for arrays the loop stores into
        bool dirty = false;
        enum Line : uint8_t { none, as_read, as_written } line = none;  // what its line is
    };

    // The array of a base name without a sign, made at compiling.
    uint32_t array_of(const std::string& base);
    void stored_into(uint32_t array) { arrays_[array].stored = true; }
    bool is_stored(uint32_t array) const { return arrays_[array].stored; }
    const std::string& base(uint32_t array) const { return arrays_[array].base; }

    // The position of an element met in this run, or -1.
    int find(uint32_t array, int64_t index) const { return arrays_[array].held.find(index); }
    // A new element at the next position; read_line, when the array is
    // stored into, is kept.
    Element& add(uint32_t array, int64_t index, std::string* read_line);
    const std::string& read_line(const Element& el) const { return read_lines_[el.read_at]; }

    size_t size() const { return elements_.size(); }
    Element& operator[](size_t n) { return elements_[n]; }
    const Element& operator[](size_t n) const { return elements_[n]; }

    // The name and the line as the loop last left it (for a store someone
    // else wrote meanwhile, where the lines are compared as texts).
    std::string name(const Element& el) const;

    // Every element dropped: they are read afresh when met again. With
    // keep_ranges, each array remembers the range of indices it dropped, so a
    // later return into it can be noticed (dropped_before).
    void clear(bool keep_ranges = false);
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
    bool dropped_before(uint32_t array, int64_t index) const {
        const Array& a = arrays_[array];
        return a.dropped && index >= a.dropped_low && index <= a.dropped_high;
    }
    void forget();  // the arrays too, before compiling again

  private:
    struct Array {
        std::string base;
        bool stored = false;
        IndexMap held;
        bool dropped = false;
        int64_t dropped_low = 0, dropped_high = 0;
        bool direct = true, seen = false;
        int64_t seen_low = 0, seen_high = 0;
    };
    std::vector<Array> arrays_;
    std::vector<Element> elements_;
    std::vector<std::string> read_lines_;
};

}  // namespace qv
