// SPDX-License-Identifier: GPL-3.0-or-later
// fncval and rootn: computing a function call of a resolution table.
#pragma once

#include <string>

#include "core/engine.h"
#include "core/resolution_table.h"
#include "core/result_codes.h"

namespace qv {

// A function call takes at most this many arguments.
inline constexpr int max_function_args = 5;

// Failures of fncval.
inline constexpr CalcCode fnc_arg_unread{-1};  // an argument could not be read
// A math error, reported: also an argument or value that is not finite (an
// underflow is none).
inline constexpr CalcCode fnc_math_error{-2};
inline constexpr CalcCode fnc_not_text{-3};   // the value is not writable as text
inline constexpr CalcCode fnc_bad_call{-10};  // more than max_function_args, or rows missing

// Computes the function call of function row fnrow from its argument rows and
// writes the value with digits significant digits. Returns 0 or a fnc_ failure.
CalcCode fncval(Engine& e, int fnrow, std::string& out, int size, int digits,
                const ResolutionTable& table);

// The value of function number for its arguments, errno set by the library.
double fnc_apply(int number, const double* args);

// The math error of a call from errno, the arguments and the value: an errno
// value (0 for none), no result code.
int fnc_error(const double* args, int count, double value);

// The real n-th root of x (negative for a negative x and an odd n). A negative
// x with any other n has no real root: errno becomes EDOM and the value NaN.
double rootn(double x, double n);

}  // namespace qv
