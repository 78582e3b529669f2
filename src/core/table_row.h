// SPDX-License-Identifier: GPL-3.0-or-later
// decode_row: one row of a resolution table as its readers see it.
#pragma once

#include <array>
#include <string_view>

#include "core/number_parse.h"
#include "core/resolution_table.h"

namespace qv {

// What a slot holds, from its type byte. The values are the type bytes, so
// that a plan copying a row keeps the kinds in the form solved wrote them.
enum class SlotKind : char {
    open = slot_open,              // split into rows of its own, value to come
    number = slot_number,          // a number
    name = slot_name,              // a parameter name
    arg_number = slot_arg_number,  // the last argument of a call, a number
    arg_name = slot_arg_name,      // the last argument of a call, a name
    call = slot_call,              // a function row (either slot)
    link = slot_link,              // an argument-link row, or an argument not typed yet
    other = '\0',                  // a byte none of these (a slot never written)
};

// Which operand of its parent row a row's value is; the values are the side
// bytes, as with SlotKind.
enum class RowSide : char { left = side_left, right = side_right, none = '\0' };

struct SlotView {
    SlotKind kind = SlotKind::other;
    std::string_view text;  // the operand text after the header

    bool is_number() const { return kind == SlotKind::number || kind == SlotKind::arg_number; }
    bool is_name() const { return kind == SlotKind::name || kind == SlotKind::arg_name; }
    bool is_argument() const { return kind == SlotKind::arg_number || kind == SlotKind::arg_name; }
    // A plain operand of an operation: a number or a name outside any call.
    bool is_operand() const { return kind == SlotKind::number || kind == SlotKind::name; }
};

struct RowView {
    SlotView left, right;
    bool single = false;   // the right slot was never written: a one-operand table
    bool waiting = false;  // the right operand is still to be split
    int parent = -1;       // the row this row's value goes to; negative for the root
    RowSide side = RowSide::none;
    char op = '\0';  // the operator of an operation row

    bool function_row() const { return right.kind == SlotKind::call; }
    // A function row: how many arguments the call has (0 when the byte says none).
    int argument_count() const { return static_cast<unsigned char>(op); }
    // An argument-link row: the position of the argument its right slot holds.
    int argument_position() const { return op - index_zero; }
    // A function row: whether its right text is a function mark and a number.
    bool function_marked() const { return right.text.size() > 1 && right.text[0] == function_mark; }
    // A function row: the function number after its mark; 0 without one.
    int function() const {
        return right.text.size() > 1 ? static_cast<int>(atol(right.text.substr(1))) : 0;
    }
    // A row holding the last argument of a call (left kind an argument): the
    // function row of that call, this row k itself for a call of one argument.
    int call_row(int k) const { return function_row() ? k : parent; }
};

namespace table_row_detail {
// The kind of every byte: the type bytes name themselves, any other is other.
constexpr std::array<SlotKind, 256> kinds = [] {
    std::array<SlotKind, 256> k{};
    k.fill(SlotKind::other);
    for (const char c :
         {slot_open, slot_number, slot_name, slot_arg_number, slot_arg_name, slot_call, slot_link})
        k[static_cast<unsigned char>(c)] = static_cast<SlotKind>(c);
    return k;
}();
}  // namespace table_row_detail

inline SlotKind slot_kind(char type) {
    return table_row_detail::kinds[static_cast<unsigned char>(type)];
}

// One slot of row k, for a reader that needs no more of the row.
[[gnu::always_inline]] inline SlotView left_slot(const ResolutionTable& table, int k) {
    const std::string& ls = table.left[static_cast<size_t>(k)];
    return {slot_kind(slot_byte(ls, left_type_at)), slot_text(ls)};
}
[[gnu::always_inline]] inline SlotView right_slot(const ResolutionTable& table, int k) {
    const std::string& rs = table.right[static_cast<size_t>(k)];
    return {slot_kind(slot_byte(rs, right_type_at)), slot_text(rs)};
}

// Whether row k's right operand is still to be split: the one field solved
// looks for row after row while it builds, read without the rest.
inline bool row_waiting(const ResolutionTable& table, int k) {
    return slot_byte(table.right[static_cast<size_t>(k)], right_state_at) == slot_waiting;
}

// Where row k's value goes, for a reader that needs no more of the row.
struct RowLink {
    int parent;
    RowSide side;
};
[[gnu::always_inline]] inline RowLink row_link(const ResolutionTable& table, int k) {
    const std::string& ls = table.left[static_cast<size_t>(k)];
    const char side = slot_byte(ls, left_side_at);
    return {parent_link(ls), side == side_left    ? RowSide::left
                             : side == side_right ? RowSide::right
                                                  : RowSide::none};
}

// Row k of table as its slots stand now (a delivered value shows as a
// number). k must lie below the table's capacity.
[[gnu::always_inline]] inline RowView decode_row(const ResolutionTable& table, int k) {
    const std::string& rs = table.right[static_cast<size_t>(k)];
    RowView v;
    v.left = left_slot(table, k);
    v.right = right_slot(table, k);
    const char state = slot_byte(rs, right_state_at);
    v.single = state == slot_unwritten;
    v.waiting = state == slot_waiting;
    v.op = slot_byte(rs, right_op_at);
    const RowLink link = row_link(table, k);
    v.parent = link.parent;
    v.side = link.side;
    return v;
}

// Hands the value of row k to the row its parent link names: as that row's
// left operand (typed as a number, in an argument position if it is one) or
// right operand.
enum class Delivery { Root, Done, BadParent, BadSide };
[[gnu::always_inline]] inline Delivery deliver_value(ResolutionTable& t, int k, int rows,
                                                     std::string_view value) {
    const RowLink row = row_link(t, k);
    const int p = row.parent;
    if (p < 0) return Delivery::Root;
    if (p >= rows || p >= t.capacity()) return Delivery::BadParent;
    switch (row.side) {
        case RowSide::left: {
            const SlotKind to = left_slot(t, p).kind;
            const bool argument = to == SlotKind::call || to == SlotKind::link;
            std::string& pl = t.left[static_cast<size_t>(p)];
            set_slot_byte(pl, left_type_at, argument ? slot_arg_number : slot_number);
            set_slot_text(pl, value);
            return Delivery::Done;
        }
        case RowSide::right: {
            std::string& pr = t.right[static_cast<size_t>(p)];
            set_slot_byte(pr, right_type_at, slot_number);
            set_slot_text(pr, value);
            return Delivery::Done;
        }
        case RowSide::none:
            break;
    }
    return Delivery::BadSide;
}

}  // namespace qv
