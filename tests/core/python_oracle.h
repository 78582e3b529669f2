// SPDX-License-Identifier: GPL-3.0-or-later
// Values of calculator expressions computed by python3 as an oracle.
#pragma once

#include <string>
#include <vector>

namespace qv::testing {

// What Python made of one expression: its value, or the name of the exception
// it raised (ValueError for a domain error, OverflowError, ZeroDivisionError).
struct OracleValue {
    bool ok = false;
    double value = 0.0;
    std::string error;
};

// How far Python follows the engine's arithmetic.
enum class Rounding {
    none,         // plain double arithmetic
    fourteen_sig  // every operation and call rounded to 14 significant digits, as the engine does
};

// Reads each text with Python's own parser (so its precedence is the oracle's,
// with '**' above '%'), numbers as doubles, '%' as C's fmod and the
// calculator's function names (upper case) as their math counterparts. ROOTN
// is the real root. An empty result means that python3 could not be run.
std::vector<OracleValue> python_values(const std::vector<std::string>& texts, Rounding rounding);

}  // namespace qv::testing
