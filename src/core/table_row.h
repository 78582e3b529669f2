// SPDX-License-Identifier: GPL-3.0-or-later
// decode_row: one row of a resolution table as its readers see it.
#pragma once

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

inline SlotKind slot_kind(char type) {
    switch (type) {
        case slot_open:
        case slot_number:
        case slot_name:
        case slot_arg_number:
        case slot_arg_name:
        case slot_call:
        case slot_link:
            return static_cast<SlotKind>(type);
        default:
            return SlotKind::other;
    }
}

// Whether row k's right operand is still to be split: the one field solved
// looks for row after row while it builds, read without the rest.
inline bool row_waiting(const ResolutionTable& table, int k) {
    return slot_byte(table.right[static_cast<size_t>(k)], right_state_at) == slot_waiting;
}

// Row k of table as its slots stand now (a delivered value shows as a
// number). k must lie below the table's capacity.
inline RowView decode_row(const ResolutionTable& table, int k) {
    const std::string& ls = table.left[static_cast<size_t>(k)];
    const std::string& rs = table.right[static_cast<size_t>(k)];
    RowView v;
    v.left.kind = slot_kind(slot_byte(ls, left_type_at));
    v.left.text = slot_text(ls);
    v.right.kind = slot_kind(slot_byte(rs, right_type_at));
    v.right.text = slot_text(rs);
    v.single = slot_byte(rs, right_state_at) == slot_unwritten;
    v.waiting = row_waiting(table, k);
    v.op = slot_byte(rs, right_op_at);
    v.parent = parent_link(ls);
    switch (slot_byte(ls, left_side_at)) {
        case side_left:
            v.side = RowSide::left;
            break;
        case side_right:
            v.side = RowSide::right;
            break;
        default:
            v.side = RowSide::none;
    }
    return v;
}

// Hands the value of row k to the row its parent link names: as that row's
// left operand (typed as a number, in an argument position if it is one) or
// right operand.
enum class Delivery { Root, Done, BadParent, BadSide };
inline Delivery deliver_value(ResolutionTable& t, int k, int rows, std::string_view value) {
    const RowView row = decode_row(t, k);
    const int p = row.parent;
    if (p < 0) return Delivery::Root;
    if (p >= rows || p >= t.capacity()) return Delivery::BadParent;
    switch (row.side) {
        case RowSide::left: {
            const SlotKind to = decode_row(t, p).left.kind;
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
