// SPDX-License-Identifier: GPL-3.0-or-later
// A resolution table compiled for evaluation over doubles.
#pragma once

#include <string>
#include <vector>

#include "core/engine.h"
#include "core/parameters.h"
#include "core/resolution_table.h"

namespace qv {

// A value a compiled loop holds for a parameter in place of its line
// (script/fast_loop.h): what reading the line would give, when it can be read.
struct HeldValue {
    double value = 0.0;
    bool valid = false;
};

// A plan over held values, flattened: its rows as steps of
// two operands each, in the order CalcPlan::run takes them, each delivering
// its rounded value to a register of its parent row. Run as a FlatCode
// (core/flat_code.h), it computes what run_held computes, bit for bit, and
// gives up wherever run_held would.
struct FlatPlan {
    struct Source {
        enum Kind : char { literal, held, delivered } kind = literal;
        bool minus = false;
        int index = 0;  // held: the slot; delivered: the register
        double value = 0.0;
    };
    struct Step {
        Source a, b;
        char op = '+';  // or 'f': the function `function` of args[0..count)
        int function = 0, count = 0;
        Source args[5];
        int to = -1;          // the register it delivers to, -1 for the result
        bool single = false;  // the last step: the result is a as it stands
    };
    std::vector<Step> steps;
    bool clears = false;  // a step computed: the message buffer is emptied
    std::vector<double> regs;
};

// The rows of one table with their operand texts read once: literals as
// doubles, names kept for the parameter reads. Running it walks the rows as
// calcd does, with each value rounded as its 14-digit text would read back,
// and without any side effect until it succeeds: whatever calcd would report
// (a name that cannot be read, a bad number, a math error, a malformed row)
// makes it give up, and calcd runs the table as text to report it.
class CalcPlan {
  public:
    CalcPlan(const ResolutionTable& table, int rows);

    // True with result set as calcd sets it; false to take the text path.
    bool run(Engine& e, double& result);

    // The operand texts, in the order of run_held's reads.
    const std::vector<std::string>& names() const { return names_; }
    // For run_held: the held value each name reads (-1: none, the read fails)
    // and whether it reads it negated (a name written with a leading '-').
    struct HeldRead {
        int slot = -1;
        bool minus = false;
    };
    // run with every parameter read from held through reads (one per name)
    // instead of the store; fails where run would, and where a value read is
    // not valid.
    bool run_held(Engine& e, const HeldValue* held, const std::vector<HeldRead>& reads,
                  double& result) {
        held_ = held;
        held_reads_ = &reads;
        const bool ok = run(e, result);
        held_ = nullptr;
        held_reads_ = nullptr;
        return ok;
    }

    // reg_para's count for these rows, while the layout of the parameter
    // store is the one it was registered under: no name has gone since.
    int registered(uint64_t layout) const { return layout == reg_layout_ ? reg_count_ : -1; }
    // The line of the statement's output parameter.
    ParamSlot& output_slot() { return output_; }
    void set_registered(uint64_t layout, int count) {
        reg_layout_ = layout;
        reg_count_ = count;
    }

    // The flat form of this plan over reads (as run_held takes them); false
    // when it has none (functions, rows run_held would refuse).
    bool flatten(const std::vector<HeldRead>& reads, FlatPlan& flat) const;

  private:
    struct Operand {
        char type = '\0';      // the slot's SlotKind (core/table_row.h), as its byte
        bool empty = true;     // a right slot never written
        bool literal = false;  // its text is a number calcd accepts
        double value = 0.0;
        int name = -1;  // index into names_ of its text, -1 without text
    };
    struct Row {
        Operand left, right;
        char op = '\0';    // the operator, or a function row's argument count
        char side = '\0';  // the row's RowSide, as its byte
        int parent = -1;   // the parent row, negative for the root
        int function = 0;  // the function number of a function row
    };
    bool read(Engine& e, const Operand& o, bool as_number, double& v, NumClass& cls) const;
    bool call(Engine& e, int fnrow, double& v) const;

    std::vector<Row> rows_;
    std::vector<Row> work_;  // the rows as one run changes them
    std::vector<std::string> names_;
    mutable std::vector<ParamSlot> slots_;  // per name: its line in the store
    const HeldValue* held_ = nullptr;       // while run_held runs
    const std::vector<HeldRead>* held_reads_ = nullptr;
    int capacity_ = 0;
    ParamSlot output_;
    uint64_t reg_layout_ = 0;
    int reg_count_ = 0;
};

}  // namespace qv
