// SPDX-License-Identifier: GPL-3.0-or-later
// HeldArrays: elements by array and index, dropped when a compiled loop leaves.
#include "script/held_array.h"

namespace qv {

uint32_t HeldArrays::array_of(const std::string& base) {
    for (size_t a = 0; a < arrays_.size(); ++a)
        if (arrays_[a].base == base) return static_cast<uint32_t>(a);
    Array a;
    a.base = base;
    arrays_.push_back(std::move(a));
    fixed_ = arrays_.size();
    return static_cast<uint32_t>(arrays_.size() - 1);
}

uint32_t HeldArrays::add_row(uint32_t array, int64_t index) {
    Array a;
    a.base = arrays_[array].base + '[' + std::to_string(index) + ']';
    a.stored = arrays_[array].stored;
    const size_t n = arrays_.size();
    arrays_[array].rows.add(index, n);
    arrays_.push_back(std::move(a));
    return static_cast<uint32_t>(n);
}

HeldArrays::Element& HeldArrays::add(uint32_t array, int64_t index) {
    if (size_ == blocks_.size() * block) blocks_.push_back(std::make_unique<Element[]>(block));
    arrays_[array].held.add(index, size_);
    Element& el = (*this)[size_++];
    el = Element{};
    el.array = array;
    el.index = index;
    return el;
}

std::string HeldArrays::name(const Element& el) const {
    return arrays_[el.array].base + '[' + std::to_string(el.index) + ']';
}

void HeldArrays::clear() {
    size_ = 0;
    read_lines_.clear();
    arrays_.resize(fixed_);
    for (Array& a : arrays_) {
        a.held.clear();
        a.rows.clear();
        a.direct = true;
        a.seen = false;
        a.ahead.found.clear();
    }
}

void HeldArrays::forget() {
    clear();
    arrays_.clear();
    fixed_ = 0;
}

}  // namespace qv
