// SPDX-License-Identifier: GPL-3.0-or-later
// fncchk: the function number of a name.
#pragma once

#include <span>
#include <string_view>

namespace qv {

// Function number of a name of at most five characters, matched without regard
// to case; -1 for an unknown name.
int fncchk(std::string_view name);

// Arguments a function number takes: 0..49 one, 50..79 two, 80..89 three,
// 90..99 one; 100 and above none that is accepted (0).
int function_arity(int number);

}  // namespace qv

namespace qv {

// The names of the function table in the order of their numbers.
std::span<const std::string_view> function_name_list();

}  // namespace qv
