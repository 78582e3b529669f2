// SPDX-License-Identifier: GPL-3.0-or-later
// The resolution table: rows of slots an expression is split into, and solved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"

namespace qv {

// The evaluation form of one expression: rows of a left and a right slot, each
// slot four header bytes followed by its operand text. A slot never written is
// empty and reads as NUL bytes. Row 0 is the root; children follow their parent.
struct ResolutionTable {
    std::vector<std::string> left;
    std::vector<std::string> right;
    size_t slot_len = 0;  // the caller's slot length (2 x statement + 6, at least 29)

    ResolutionTable(int sol_siz, size_t slot_length)
        : left(static_cast<size_t>(sol_siz)),
          right(static_cast<size_t>(sol_siz)),
          slot_len(slot_length) {}
    int capacity() const { return static_cast<int>(left.size()); }
};

inline constexpr size_t slot_header = 4;

inline char slot_byte(const std::string& slot, size_t i) {
    return i < slot.size() ? slot[i] : '\0';
}
inline void set_slot_byte(std::string& slot, size_t i, char c) {
    if (slot.size() < slot_header) slot.resize(slot_header, '\0');
    slot[i] = c;
}
inline std::string_view slot_text(const std::string& slot) {
    return slot.size() > slot_header ? std::string_view(slot).substr(slot_header)
                                     : std::string_view();
}
inline void set_slot_text(std::string& slot, std::string_view text) {
    if (slot.size() < slot_header) slot.resize(slot_header, '\0');
    slot.resize(slot_header);
    slot.append(text);
}

// The parent row a slot's byte 1 names; negative for the root.
inline int parent_link(const std::string& left_slot) {
    return static_cast<int>(static_cast<unsigned char>(slot_byte(left_slot, 1))) - '0';
}

// Hands the value of row k to the row its parent link names: as that row's
// left operand (typed '@' in an argument position, else '!') or right operand.
enum class Delivery { Root, Done, BadParent, BadSide };
inline Delivery deliver_value(ResolutionTable& t, int k, int rows, std::string_view value) {
    const std::string& ls = t.left[static_cast<size_t>(k)];
    const int p = parent_link(ls);
    if (p < 0) return Delivery::Root;
    if (p >= rows || p >= t.capacity()) return Delivery::BadParent;
    std::string& pl = t.left[static_cast<size_t>(p)];
    switch (slot_byte(ls, 2)) {
        case '0': {
            const char type = slot_byte(pl, 0);
            set_slot_byte(pl, 0, (type == '&' || type == '?') ? '@' : '!');
            set_slot_text(pl, value);
            return Delivery::Done;
        }
        case '1': {
            std::string& pr = t.right[static_cast<size_t>(p)];
            set_slot_byte(pr, 1, '!');
            set_slot_text(pr, value);
            return Delivery::Done;
        }
        default:
            return Delivery::BadSide;
    }
}

// Builds the table for text (which must hold no '='). Returns the row count or
// a reported negative code: -3 empty, -2 table full, -10 invalid, -100 memory.
int solved(Engine& e, std::string_view text, ResolutionTable& table);

}  // namespace qv
