// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers shared by the symbolic routines (not part of their interface).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::seqtext {

inline bool is_sign(char c) {
    return c == '+' || c == '-';
}

inline bool one_of(char c, std::string_view set) {
    return c != '\0' && set.find(c) != std::string_view::npos;
}

// True when the sign at pos is the exponent sign of a number: an 'e' or 'E'
// before it, and before that at least one digit that starts the text or
// follows one of ( * + - . /.
bool is_exponent_sign(std::string_view t, size_t pos);

// Cuts a term whose sign has been replaced by '*' into its factors: before
// every '*' (other than the first character) at depth 0 of round and square
// brackets. Each factor keeps its '*'; a '/' stays with the factor it follows.
std::vector<std::string> split_factors(std::string_view term);

// The same cut as views into term, written to out.
void factor_views(std::string_view term, std::vector<std::string_view>& out);

// The first occurrence of pat at bracket depth 0 that is followed by one of
// delims or by the end of the text; npos when there is none.
size_t find_at_depth0(std::string_view t, std::string_view pat, std::string_view delims);

// Where name occurs in t from `from` on as a whole name: not inside a longer
// name or number, not as the name of a call ("exp(") and not as the base of an
// indexed name ("a[1]" is not "a"). npos when it does not occur.
size_t find_name(std::string_view t, std::string_view name, size_t from = 0);

inline bool has_name(std::string_view t, std::string_view name) {
    return find_name(t, name) != std::string_view::npos;
}

// Removes blanks and tabs as delsp_f does; a text without any (every text the
// engine writes itself) is only searched.
void drop_blanks(std::string& t);

// The term without its leading sign.
inline std::string_view body(std::string_view term) {
    return !term.empty() && is_sign(term[0]) ? term.substr(1) : term;
}

}  // namespace qv::seqtext
