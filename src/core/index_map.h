// SPDX-License-Identifier: GPL-3.0-or-later
// IndexMap: integer indices of an array's elements to positions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace qv {

// Indices without large gaps, the usual array, go by position in a vector
// that starts at the lowest of them and grows both ways; the others (far
// from the rest) by a map.
class IndexMap {
  public:
    int find(int64_t k) const {
        if (k >= low_ && k - low_ < static_cast<int64_t>(dense_.size())) {
            const uint32_t v = dense_[static_cast<size_t>(k - low_)];
            if (v != none) return static_cast<int>(v);
        }
        if (sparse_.empty()) return -1;
        const auto it = sparse_.find(k);
        return it == sparse_.end() ? -1 : static_cast<int>(it->second);
    }
    // Maps k to v unless k has a position already (the first stays).
    void add(int64_t k, size_t v) {
        if (find(k) >= 0) return;
        if (v >= none || !make_room(k)) {
            sparse_.emplace(k, v);
            return;
        }
        dense_[static_cast<size_t>(k - low_)] = static_cast<uint32_t>(v);
        ++dense_count_;
    }
    // Empty, keeping the vector's storage for the next fill.
    void clear() {
        dense_.clear();
        dense_count_ = 0;
        low_ = 0;
        sparse_.clear();
    }

  private:
    static constexpr uint32_t none = std::numeric_limits<uint32_t>::max();
    // Unused entries a vector may hold beyond twice its count.
    static constexpr int64_t gap = 1024;

    // Whether k goes into the vector, which then reaches it.
    bool make_room(int64_t k) {
        const int64_t size = static_cast<int64_t>(dense_.size());
        if (size == 0) {
            low_ = k;
            dense_.assign(1, none);
            return true;
        }
        const int64_t limit = 2 * static_cast<int64_t>(dense_count_) + gap;
        if (k >= low_ + size) {
            if (k - low_ >= limit) return false;
            // Doubling keeps a rising fill linear.
            dense_.resize(static_cast<size_t>(std::max(k - low_ + 1, 2 * size)), none);
        } else if (k < low_) {
            if (low_ - k + size > limit) return false;
            // The same for a falling fill: room below k too.
            const int64_t more = std::max(low_ - k, size);
            dense_.insert(dense_.begin(), static_cast<size_t>(more), none);
            low_ -= more;
        }
        return true;
    }

    std::vector<uint32_t> dense_;
    int64_t low_ = 0;  // the index of dense_[0]
    size_t dense_count_ = 0;
    std::unordered_map<int64_t, size_t> sparse_;
};

}  // namespace qv
