// SPDX-License-Identifier: GPL-3.0-or-later
// The statement table: each keyword statement with both spellings, parser and runner, shared by
// the analysis of a statement and the colouring of the expression data.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/result_codes.h"
#include "script/stmt_plan.h"
#include "script/stmt_text.h"

namespace qv {

// Takes the statement of the keyword at position at out of w into the plan:
// 0, or the statement code of its failure.
using StmtParse = StmtCode (*)(Engine& e, std::string& w, size_t at, StmtPlan& p, StmtMode mode,
                               const std::string& body);
// What a runner leaves to do: the statement ends with its result, the next
// kind of the statement runs (an if() that holds, without a block), or the
// labelled piece in restart runs in place of the statement.
struct StmtRan {
    enum Then { done, next_kind, restart_at_label };
    Then then = done;
    StmtCode code{};  // the statement's result, when done
    constexpr StmtRan(StmtCode result) : code(result) {}
    constexpr explicit StmtRan(Then t) : then(t) {}
};

// Runs the statement of the plan (StmtMode::block mode: body is its block); restart
// receives a labelled piece that runs in its place.
using StmtRun = StmtRan (*)(Engine& e, const StmtPlan& p, StmtMode mode, const std::string& body,
                            std::string& restart);

// One keyword statement: its kind, the texts the analysis searches for (the
// keyword with the "(" or the blank that must follow it) in both spellings,
// its parser and runner, and its place in the dispatch (of the kinds one
// statement holds, the first in the dispatch runs).
struct StmtDecl {
    StmtKind kind;
    std::string_view lower, upper;
    StmtParse parse;
    StmtRun run;
    int dispatch;
};

// The keyword statements in the order of the search; the label and the
// expression have no keyword and are found around them.
std::span<const StmtDecl> stmt_decls();

}  // namespace qv
