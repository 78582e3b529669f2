// SPDX-License-Identifier: GPL-3.0-or-later
// expand over terms held as exponent vectors and numeric coefficients, for
// tables of sums, differences and products of names and plain numbers.
#pragma once

#include <cstddef>
#include <string>

#include "core/resolution_table.h"

namespace qv {

// The bounds the text route of expand works within: the slot length, the
// term array's size and the caller's buffer.
struct ExpandLimits {
    size_t slot = 0;
    size_t nterms = 0;
    size_t buf = 0;
};

// How expand_terms goes about a product of equal factors, and how often it
// raised one as a power.
struct TermRoute {
    // Raised by the multinomial theorem where that writes what multiplying
    // the factors out one by one writes; else always multiplied out.
    bool powers = true;
    int powers_raised = 0;
};

// Evaluates the rows of a built table as the text route of expand does and
// writes the seq to out, the same text byte for byte. False, with nothing
// reported and the table as it was, when a row holds anything but +, - and *
// of names and numbers written as expand writes them, or when a coefficient or
// a length comes near a bound where the text route may fail: that route then
// does the work and reports what it finds.
bool expand_terms(const ResolutionTable& table, int rows, const ExpandLimits& limits,
                  std::string& out, TermRoute* route = nullptr);

}  // namespace qv
