// SPDX-License-Identifier: GPL-3.0-or-later
// The nroot() statement: its order, name and coefficients are read and
// checked; the statement has no further effect.
#pragma once

#include <string>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"
#include "script/stmt_text.h"

namespace qv {

struct NrootArgs {
    long order = 0;
    std::string name;
    std::vector<std::string> coefficients;  // the block's statements, blanks removed
};

// nroot -> "nroot(" order "," name ")" "{" { coefficient ";" } "}" at pos,
// blanked. The block (body, when mode is StmtMode::block) holds at most order + 1
// coefficients, each ended by ";". nroot_parsed, or anl_inside_word, or
// nroot_bad_args with its detail.
inline constexpr StmtCode nroot_parsed{1};
inline constexpr StmtCode nroot_bad_args{-2};
StmtCode anl_nroot(Engine& e, std::string& text, size_t pos, StmtMode mode, const std::string& body,
                   NrootArgs& args);

}  // namespace qv
