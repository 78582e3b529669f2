// SPDX-License-Identifier: GPL-3.0-or-later
// HeldArrays: elements by array and index, dropped when a compiled loop leaves.
#include "script/held_array.h"

#include <algorithm>

namespace qv {

uint32_t HeldArrays::array_of(const std::string& base) {
    for (size_t a = 0; a < arrays_.size(); ++a)
        if (arrays_[a].base == base) return static_cast<uint32_t>(a);
    arrays_.push_back({base, false, {}, false, 0, 0, true, false, 0, 0});
    return static_cast<uint32_t>(arrays_.size() - 1);
}

HeldArrays::Element& HeldArrays::add(uint32_t array, int64_t index, std::string* read_line) {
    arrays_[array].held.add(index, elements_.size());
    Element& el = elements_.emplace_back();
    el.array = array;
    el.index = index;
    if (read_line) {
        el.read_at = static_cast<uint32_t>(read_lines_.size());
        read_lines_.push_back(std::move(*read_line));
    }
    return el;
}

std::string HeldArrays::name(const Element& el) const {
    return arrays_[el.array].base + '[' + std::to_string(el.index) + ']';
}

void HeldArrays::clear(bool keep_ranges) {
    for (const Element& el : elements_) {
        if (!keep_ranges) break;
        Array& a = arrays_[el.array];
        a.dropped_low = a.dropped ? std::min(a.dropped_low, el.index) : el.index;
        a.dropped_high = a.dropped ? std::max(a.dropped_high, el.index) : el.index;
        a.dropped = true;
    }
    elements_.clear();
    read_lines_.clear();
    for (Array& a : arrays_) {
        a.held.clear();
        if (!keep_ranges) {
            a.dropped = false;
            a.direct = true;
            a.seen = false;
        }
    }
}

void HeldArrays::forget() {
    elements_.clear();
    read_lines_.clear();
    arrays_.clear();
}

}  // namespace qv
