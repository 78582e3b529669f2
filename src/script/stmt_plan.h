// SPDX-License-Identifier: GPL-3.0-or-later
// StmtPlan: what the analysis of a statement keeps, so a loop body is not analysed again.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "script/control_flow.h"
#include "script/ln_solv_stmt.h"
#include "script/nroot_stmt.h"
#include "script/read_stmt.h"
#include "script/sigma_stmt.h"
#include "script/write_stmt.h"

namespace qv {

// Statement kinds, by the bit of the set one statement holds (1u << kind).
enum StmtKind {
    k_label,
    k_if,
    k_goto,
    k_write,
    k_stop,
    k_expr,
    k_read,
    k_plot,
    k_for,
    k_nroot,
    k_lnsolv,
    k_sigma,
    kind_count
};

// What the analysis of one statement found: its kinds with their positions
// and the arguments the parsers took out. A loop keeps the plan of each body
// statement, so a pass does not search and parse the same text again. The
// analysis has no effect besides the plan but for plot(), which opens the kind
// of its Y: a statement run from its plan opens it again.
struct StmtPlan {
    bool ready = false;
    std::string head, body;  // the text before '{' (shown in Edit_Seq) and the block body

    unsigned kinds = 0;
    std::array<size_t, kind_count> pos{};
    std::string if_left, if_right;
    int if_op = 0;
    std::string target;
    std::string plot_x, plot_y;
    int plot_color = 0, plot_axis = 0;
    std::string for_init, for_end, for_change;
    StopArgs stop;
    WriteArgs write;
    ReadArgs read;
    SigmaArgs sigma;
    LnSolvArgs ln_solv;
    std::string expr;
    // The statements of the if() block, cut once for this body text (cutting
    // depends on nothing but the text).
    mutable std::shared_ptr<BodyStmts> block;
    // A for() loop's body with its analyses and compiled form, and sigma()'s
    // loop, kept from one run of the statement to the next.
    mutable std::shared_ptr<ForPlan> for_plan;
    mutable std::shared_ptr<SigmaLoop> sigma_loop;

    bool has(StmtKind k) const { return (kinds & (1u << k)) != 0; }
    void set(StmtKind k, size_t p) {
        kinds |= 1u << k;
        pos[k] = p;
    }
    // Some kind of the set found before position p.
    bool any_before(unsigned set, size_t p) const {
        for (int k = 0; k < kind_count; ++k)
            if ((set & kinds & (1u << k)) && pos[static_cast<size_t>(k)] < p) return true;
        return false;
    }
};

}  // namespace qv
