// SPDX-License-Identifier: GPL-3.0-or-later
// solved: an expression built into its resolution table by repeated dlrslvd.
#include <algorithm>
#include <new>

#include "core/dlrslvd.h"
#include "core/error_report.h"
#include "core/numdchk.h"
#include "core/resolution_table.h"
#include "core/table_row.h"
#include "core/text_util.h"

namespace qv {

namespace {

std::string left_header(char type, char link, char side) {
    return {type, link, side, slot_blank};
}
std::string right_header(char state, char type, char op) {
    return {state, type, op, slot_blank};
}

// The left header of a row linked to its parent row.
std::string linked_header(char type, int parent, char side) {
    return {type, link_low_byte(parent), side, link_high_byte(parent)};
}

class TableBuilder {
  public:
    TableBuilder(Engine& e, ResolutionTable& t)
        : e_(e), t_(t), limit_(std::min(t.capacity(), max_linked_rows)) {}

    SolvedCode build(std::string text);

  private:
    // Writes row k_; false (reported) when the table is full afterwards.
    bool put_row(std::string left_slot, std::string right_slot, const char* full_report);
    SolvedCode clear_and_report(SolvedCode code, const std::string& report);

    Engine& e_;
    ResolutionTable& t_;
    const int limit_;
    int k_ = 0;
};

void clear_table(ResolutionTable& t) {
    for (auto& s : t.left)
        s.clear();
    for (auto& s : t.right)
        s.clear();
}

SolvedCode TableBuilder::clear_and_report(SolvedCode code, const std::string& report) {
    clear_table(t_);
    return report_fail(e_, code, report);
}

bool TableBuilder::put_row(std::string left_slot, std::string right_slot, const char* full_report) {
    if (k_ >= limit_) {
        clear_and_report(solved_full, full_report);
        return false;
    }
    t_.left[static_cast<size_t>(k_)] = std::move(left_slot);
    t_.right[static_cast<size_t>(k_)] = std::move(right_slot);
    if (++k_ >= limit_) {
        clear_and_report(solved_full, full_report);
        return false;
    }
    return true;
}

// Splits the current text again and again: a binary split writes a row and
// goes on with its left operand; a call writes its function row and one link
// row per comma and goes on with its last argument; an operand types the slot
// it belongs to, after which the next right operand still to be split is taken
// up (the row written last, else the highest row still waiting).
SolvedCode TableBuilder::build(std::string a) {
    constexpr const char* full_binary = "resolution buffer size over";
    constexpr const char* full_function = "resolution buffer size over 1";
    constexpr const char* full_link = "resolution buffer size over 2";

    int parent = -1;
    char side = side_left;
    int pending = -1;  // the row whose right operand is being split
    std::string left, right;
    int op = 0;
    while (true) {
        const SolvedCode r = dlrslvd(e_, a, left, right, op);
        if (failed(r)) return clear_and_report(solved_invalid, "不正な式です");

        if (r == split_binary) {
            if (!put_row(linked_header(slot_open, parent, side) + left,
                         right_header(slot_waiting, slot_open, static_cast<char>(op)) + right,
                         full_binary))
                return solved_full;
            a = std::move(left);
            parent = k_ - 1;
            side = side_left;
            continue;
        }
        if (r == split_function) {
            const int function_row = k_;
            if (!put_row(linked_header(slot_call, parent, side) + left,
                         right_header(slot_taken, slot_call, static_cast<char>(op)) + right,
                         full_function))
                return solved_full;
            size_t from = 0;
            int position = 0;
            for (size_t comma : argument_commas(left)) {
                if (!put_row(
                        linked_header(slot_link, function_row, side_left) + left.substr(comma + 1),
                        right_header(slot_waiting, slot_link,
                                     static_cast<char>(index_zero + position)) +
                            left.substr(from, comma - from),
                        full_link))
                    return solved_full;
                from = comma + 1;
                ++position;
            }
            a = left.substr(from);
            parent = k_ - 1;
            side = side_left;
            continue;
        }

        // An operand. The text written is the operand itself: "(2)" arrives as 2.
        const bool number = numdchk(left) >= num_integer;
        if (k_ == 0) {
            if (!put_row(
                    left_header(number ? slot_number : slot_name, slot_blank, slot_blank) + left,
                    std::string(), full_binary))
                return solved_full;
            return SolvedCode{k_};
        }
        if (side == side_left) {
            const size_t row = static_cast<size_t>(k_ - 1);
            std::string& slot = t_.left[row];
            const RowView written = decode_row(t_, static_cast<int>(row));
            const bool in_call =
                written.left.kind == SlotKind::call || written.left.kind == SlotKind::link;
            const bool function_row = written.function_row();
            slot[left_type_at] = in_call ? (number ? slot_arg_number : slot_arg_name)
                                         : (number ? slot_number : slot_name);
            set_slot_text(slot, left);
            if (!function_row) {
                t_.right[row][right_state_at] = slot_taken;
                a = std::string(slot_text(t_.right[row]));
                parent = static_cast<int>(row);
                pending = parent;
                side = side_right;
                continue;
            }
        } else {
            std::string& slot = t_.right[static_cast<size_t>(pending)];
            slot[right_type_at] = number ? slot_number : slot_name;
            set_slot_text(slot, left);
        }

        pending = -1;
        for (int row = k_ - 1; row >= 0; --row) {
            if (row_waiting(t_, row)) {
                pending = row;
                break;
            }
        }
        if (pending < 0) return SolvedCode{k_};
        std::string& slot = t_.right[static_cast<size_t>(pending)];
        slot[right_state_at] = slot_taken;
        a = std::string(slot_text(slot));
        parent = pending;
        side = side_right;
    }
}

}  // namespace

SolvedCode solved(Engine& e, std::string_view text, ResolutionTable& table) {
    try {
        clear_table(table);
        std::string a(text);
        delsp_f(a);
        if (a.empty()) {
            return report_fail(e, solved_empty, "式がありません");
        }
        // A sign "+" in front of an operand means nothing.
        if (a[0] == '+') a[0] = ' ';
        for (size_t i = 0; i + 1 < a.size(); ++i)
            if (a[i] == '(' && a[i + 1] == '+') a[i + 1] = ' ';
        TableBuilder builder(e, table);
        return builder.build(std::move(a));
    } catch (const std::bad_alloc&) {
        clear_table(table);
        return report_alloc_failure(e, "SOLVED");
    }
}

}  // namespace qv
