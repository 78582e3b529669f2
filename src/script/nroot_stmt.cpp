// SPDX-License-Identifier: GPL-3.0-or-later
// nroot(): parsing and checking its arguments.
#include "script/nroot_stmt.h"

#include "core/error_report.h"
#include "core/number_parse.h"
#include "script/stmt_text.h"

namespace qv {

// nroot -> "nroot(" order "," name ")" ["{" {coefficient ";"} "}"]
StmtCode anl_nroot(Engine& e, std::string& text, size_t pos, StmtMode mode, const std::string& body,
                   NrootArgs& args) {
    if (!keyword_starts_word(text, pos)) {
        return set_detail(e, anl_inside_word, "INVALID nroot");
    }
    const size_t open = pos + 5;
    const size_t close = matching_bracket(text, open);
    if (close == std::string::npos) {
        return set_detail(e, nroot_bad_args, "UNPAIRED BRACKET IN nroot");
    }
    const std::string arg = text.substr(open + 1, close - open - 1);
    blank_out(text, pos, close + 1);
    const size_t comma = arg.find(',');
    if (comma == std::string::npos) {
        return set_detail(e, nroot_bad_args, "INVALID ARGUMENT IN nroot");
    }
    args.order = atol(arg.substr(0, comma));
    if (args.order <= 0) {
        return set_detail(e, nroot_bad_args, "INVALID 'ORDER' IN nroot");
    }
    args.name = without_blanks(std::string_view(arg).substr(comma + 1));

    args.coefficients.clear();
    if (mode == StmtMode::block) {
        const std::string b = without_blanks(body);
        const auto pieces = split_top_level(b, ';');
        // The text after the last ';' is no coefficient; one there is unfinished.
        if (!pieces.back().empty()) {
            return set_detail(e, nroot_bad_args, "INVALID COEFFICIENT : nroot");
        }
        for (size_t i = 0; i + 1 < pieces.size(); ++i)
            args.coefficients.emplace_back(pieces[i]);
        if (static_cast<long>(args.coefficients.size()) > args.order + 1) {
            return set_detail(e, nroot_bad_args, "INVALID COEFFICIENT : nroot");
        }
    }
    return nroot_parsed;
}

}  // namespace qv
