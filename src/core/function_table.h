// SPDX-License-Identifier: GPL-3.0-or-later
// fncchk: the function number of a name.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace qv {

// The function numbers: written into the resolution table as "#n" and shown
// in the detail of a math error ("FUNC No.n").
enum FunctionNumber : int {
    fn_abs = 0,
    fn_cos = 1,
    fn_exp = 2,
    fn_log = 3,
    fn_sin = 4,
    fn_tan = 5,
    fn_acos = 6,
    fn_asin = 7,
    fn_atan = 8,
    fn_sqrt = 9,
    fn_log10 = 10,
    fn_pow = 50,
    fn_rootn = 51,
    fn_pai = 90,
};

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

}  // namespace qv

namespace qv {

// The names of the function table in the order of their numbers.
std::span<const std::string_view> function_name_list();

}  // namespace qv
