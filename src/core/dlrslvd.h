// SPDX-License-Identifier: GPL-3.0-or-later
// dlrslvd: one split of an expression, and its result codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// Results of dlrslvd.
inline constexpr SolvedCode split_operand{0};  // left = the operand, right empty, op 0
inline constexpr SolvedCode split_binary{1};   // left op right, op = the operator character
inline constexpr SolvedCode split_function{
    2};  // left = arguments, right = "#n", op = argument count

// Failures of dlrslvd; the detail is in e.msg.
inline constexpr SolvedCode split_bad_literal{-1};  // a character or name that may not stand there
inline constexpr SolvedCode split_bad_syntax{-2};   // brackets, operators or operands missing
inline constexpr SolvedCode split_bad_number{-3};   // a malformed number
inline constexpr SolvedCode split_buffer_over{-4};  // too many bracket or index groups
inline constexpr SolvedCode split_name_over{-6};    // a function name too long
inline constexpr SolvedCode split_unknown_function{-7};
inline constexpr SolvedCode split_bad_arguments{-8};  // a call with the wrong argument count
inline constexpr SolvedCode split_bad_operator{
    -10};  // a binary operator other than + - opens the text

// Splits one expression at its top-level operator. Removes blanks from text in
// place. On failure returns one of the split_ failures with the detail in
// e.msg; it reports nothing itself (split_bad_operator also sets the status
// label). std::bad_alloc is left to the caller.
SolvedCode dlrslvd(Engine& e, std::string& text, std::string& left, std::string& right, int& op);

// Positions of the commas that separate the arguments of a call: those outside
// round brackets and index groups.
std::vector<size_t> argument_commas(std::string_view args);

// The text that names an offending character in " is ILLEGAL LITERAL":
// the whole UTF-8 character, or \xNN for a byte that starts none.
std::string describe_char(std::string_view text, size_t pos);

}  // namespace qv
