// SPDX-License-Identifier: GPL-3.0-or-later
// SeqPlans: the statements of the expression data read and analysed once per run text.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

struct StmtPlan;
struct GotoLoop;

// What get_stmt read from one position: the statement, where reading goes on,
// the status texts it showed and the analysis of the statement (filled by its
// first run).
struct ReadStmt {
    std::string stmt;
    int blk = 0;
    int length = 0;
    int next = 0;   // rd_pos after it
    int lines = 0;  // lines it counted
    std::vector<std::string> shown;
    std::shared_ptr<StmtPlan> plan;
};

// Where a label's statement starts, as find_label found it reading from the top.
struct LabelAt {
    int pos = 0;
    int lines = 0;  // the lines before it
    std::vector<std::string> shown;
};

// Reading and analysing a statement depend on its text and the read and
// name sizes alone, so a run (a goto loop) reads each position once. Only reads that
// succeeded are kept: a failure is found and reported afresh every time.
struct SeqPlans {
    std::string text;
    int rd_buf = 0;
    int pn_buf = 0;  // plot() refuses names this long while it is parsed
    std::unordered_map<int, ReadStmt> reads;
    std::unordered_map<std::string, LabelAt> labels;
    // Loops made by a goto, by the goto statement's position (script/goto_loop.h).
    std::unordered_map<int, std::shared_ptr<GotoLoop>> goto_loops;
};

// Makes e.run.plans those of e.run.seq_text under the current sizes (kept
// while they stay as they were), or none when plans are off.
void refresh_plans(Engine& e);

// get_stmt of the next top-level statement, from the plans where they hold
// its position; plan is the statement's kept analysis (nullptr without plans).
StmtCode next_stmt(Engine& e, StmtPlan*& plan);

// find_label from the plans: label_not_found or the lines before the
// statement, with rd_pos set, as find_label does.
StmtCode find_label_planned(Engine& e, std::string_view target);

}  // namespace qv
