// SPDX-License-Identifier: GPL-3.0-or-later
// A result code of any family written as its number.
#include "core/result_codes.h"

#include <ostream>

namespace qv {

template <FamilyCode C>
std::ostream& operator<<(std::ostream& os, C c) {
    return os << code_number(c);
}

template std::ostream& operator<<(std::ostream&, StmtCode);
template std::ostream& operator<<(std::ostream&, LinCode);
template std::ostream& operator<<(std::ostream&, SolvedCode);
template std::ostream& operator<<(std::ostream&, CalcCode);
template std::ostream& operator<<(std::ostream&, FileCode);
template std::ostream& operator<<(std::ostream&, SymCode);

}  // namespace qv
