// SPDX-License-Identifier: GPL-3.0-or-later
// IndexMap: integer indices of an array's elements to positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace qv {

// Indices from 0 without large gaps, the usual array, go by position in a
// vector; the others (negative, far apart) by a map.
class IndexMap {
  public:
    int find(int64_t k) const {
        if (k >= 0 && static_cast<uint64_t>(k) < dense_.size()) {
            const uint32_t v = dense_[static_cast<size_t>(k)];
            if (v != none) return static_cast<int>(v);
        }
        if (sparse_.empty()) return -1;
        const auto it = sparse_.find(k);
        return it == sparse_.end() ? -1 : static_cast<int>(it->second);
    }
    // Maps k to v unless k has a position already (the first stays).
    void add(int64_t k, size_t v) {
        if (find(k) >= 0) return;
        const bool dense = k >= 0 && v < none &&
                           static_cast<uint64_t>(k) < 2 * static_cast<uint64_t>(dense_count_) + gap;
        if (!dense) {
            sparse_.emplace(k, v);
            return;
        }
        const size_t at = static_cast<size_t>(k);
        if (at >= dense_.size()) dense_.resize(at + 1, none);
        dense_[at] = static_cast<uint32_t>(v);
        ++dense_count_;
    }
    // Empty, keeping the vector's storage for the next fill.
    void clear() {
        dense_.clear();
        dense_count_ = 0;
        sparse_.clear();
    }

  private:
    static constexpr uint32_t none = std::numeric_limits<uint32_t>::max();
    static constexpr uint64_t gap =
        1024;  // indices a vector may leave unused beyond twice its count
    std::vector<uint32_t> dense_;
    size_t dense_count_ = 0;
    std::unordered_map<int64_t, size_t> sparse_;
};

}  // namespace qv
