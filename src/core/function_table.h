// SPDX-License-Identifier: GPL-3.0-or-later
// The function table: numbers, names and value routines; fncchk reads it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace qv {

// One built-in function: its number, written into the resolution table as
// "#n" and shown in the detail of a math error ("FUNC No.n"), the upper-case
// name read by fncchk, the lower-case name expand writes, and the routine of
// its value (errno set by the library).
using FunctionApply = double (*)(const double* args);
struct FunctionDecl {
    int number;
    std::string_view name;
    std::string_view expand_name;
    FunctionApply apply;
};

// The function table, in the order of the numbers; every other list of the
// functions is derived from it.
std::span<const FunctionDecl> function_decls();

// The row of a function number, nullptr for a number no function has.
const FunctionDecl* function_decl(int number);

// Function names keep at most this many characters.
inline constexpr size_t function_name_keep = 5;

// Function number of a name of at most function_name_keep characters, matched
// without regard to case; fn_unknown for an unknown name.
inline constexpr int fn_unknown = -1;
int fncchk(std::string_view name);

// Arguments a function number takes, by its range: below fn_binary_from one,
// then two, from fn_ternary_from three, from fn_constant_from one (the
// constants take a factor), from fn_number_end none that is accepted (0).
inline constexpr int fn_binary_from = 50;
inline constexpr int fn_ternary_from = 80;
inline constexpr int fn_constant_from = 90;
inline constexpr int fn_number_end = 100;
int function_arity(int number);

// The names of the function table in the order of their numbers.
std::span<const std::string_view> function_name_list();

}  // namespace qv
