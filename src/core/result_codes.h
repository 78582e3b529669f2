// SPDX-License-Identifier: GPL-3.0-or-later
// Result codes: the band of each family of failure codes, and the flag that
// says a failure was already reported.
#pragma once

#include <concepts>
#include <initializer_list>
#include <iosfwd>

namespace qv {

// A routine returns 0 or more on success and a negative code of its family on
// failure. Every family numbers its failures inside its band. The numbers are
// the ones the routines have always returned (quenvor-cli prints those of a
// calculation and of expand), so small numbers recur from family to family:
// a code means something only together with the routine that returned it,
// and a caller compares it only with the named codes of that routine.
struct CodeBand {
    int low;   // the lowest code of the family
    int high;  // the highest, -1
};

// Statements: anlys_syn's codes and those of the statement parsers and
// executors, get_stmt and the run (script/).
inline constexpr CodeBand stmt_band{-299, -1};
// A calculation: solv_calc, calcd, fncval, the parameters, calc_para, ftoa_f,
// cnvsu and calcss (core/).
inline constexpr CodeBand calc_band{-99, -1};
// The resolution table: solved and the power rewrite (core/).
inline constexpr CodeBand solved_band{-199, -1};
// The symbolic engine: the term routines, expand, the normal form (symbolic/).
inline constexpr CodeBand symbolic_band{-199, -1};
// Linear systems: set_a, the determinants, mtrxaslv (linsolve/).
inline constexpr CodeBand linsolve_band{-99, -1};
// Files: data files and their table (graph/, script/).
inline constexpr CodeBand file_band{-99, -1};

inline constexpr CodeBand code_bands[] = {stmt_band,     calc_band,     solved_band,
                                          symbolic_band, linsolve_band, file_band};

// "Already reported" is a flag beside the code, no code of any band: a bit of
// the code's magnitude above every band. A failure carrying it has shown its
// box; every caller passes it up unchanged and reports nothing more.
inline constexpr int reported_bit = 1 << 20;

constexpr bool in_band(CodeBand b, int code) {
    return code >= b.low && code <= b.high;
}
constexpr bool in_band(CodeBand b, std::initializer_list<int> codes) {
    for (int c : codes)
        if (!in_band(b, c)) return false;
    return true;
}

// code (of a band) with the flag set.
constexpr int as_reported(int code) {
    return -(-code | reported_bit);
}
constexpr bool already_reported(int r) {
    return r < 0 && r > -2 * reported_bit && (-r & reported_bit) != 0;
}
// The number a failure is shown with: its code without the flag.
constexpr int shown_code(int r) {
    return already_reported(r) ? -(-r & ~reported_bit) : r;
}

// Each family's codes are a type of their own, so that a code of one family
// compared with another's, or returned by a routine of another, does not
// compile. A success carries its count or length in the same type.
enum class StmtCode : int {};    // statements
enum class LinCode : int {};     // linear systems
enum class SolvedCode : int {};  // the resolution table
enum class CalcCode : int {};    // a calculation
enum class FileCode : int {};    // files
enum class SymCode : int {};     // the symbolic engine

template <class C>
struct code_family;
template <>
struct code_family<StmtCode> {
    static constexpr CodeBand band = stmt_band;
};
template <>
struct code_family<LinCode> {
    static constexpr CodeBand band = linsolve_band;
};
template <>
struct code_family<SolvedCode> {
    static constexpr CodeBand band = solved_band;
};
template <>
struct code_family<CalcCode> {
    static constexpr CodeBand band = calc_band;
};
template <>
struct code_family<FileCode> {
    static constexpr CodeBand band = file_band;
};
template <>
struct code_family<SymCode> {
    static constexpr CodeBand band = symbolic_band;
};

template <class C>
concept FamilyCode = requires {
    code_family<C>::band;
};

// A failure that has shown its box: every family's routines return it, so it
// becomes a code of whichever family it is returned as.
struct ReportedFailure {
    int code;
    constexpr operator int() const { return code; }
    template <FamilyCode C>
    constexpr operator C() const {
        return C{code};
    }
};

template <FamilyCode C>
constexpr bool operator==(C c, ReportedFailure r) {
    return static_cast<int>(c) == r.code;
}

// A family's type, a plain int of a routine not given one, or a reported failure.
template <class C>
concept ResultCode = FamilyCode<C> || std::same_as<C, int> || std::same_as<C, ReportedFailure>;

// The number a code is made of.
template <ResultCode C>
constexpr int code_number(C c) {
    if constexpr (std::same_as<C, ReportedFailure>)
        return c.code;
    else
        return static_cast<int>(c);
}

template <FamilyCode C>
constexpr bool ok(C c) {
    return code_number(c) >= 0;
}
template <FamilyCode C>
constexpr bool failed(C c) {
    return code_number(c) < 0;
}
// The count or length that a success carries.
template <FamilyCode C>
constexpr int count_of(C c) {
    return code_number(c);
}
template <FamilyCode C>
constexpr bool already_reported(C c) {
    return already_reported(code_number(c));
}
template <FamilyCode C>
constexpr C as_reported(C c) {
    return C{as_reported(code_number(c))};
}
// The number quenvor-cli prints for a code, without the flag.
template <ResultCode C>
constexpr int as_shown(C c) {
    return shown_code(code_number(c));
}
// A code handed up unchanged by a routine of another family: the same number,
// now of the family of the routine that returns it.
template <ResultCode To, ResultCode From>
constexpr To carry_as(From c) {
    return To{code_number(c)};
}

// A code written as its number (for test reports and logs).
template <FamilyCode C>
std::ostream& operator<<(std::ostream& os, C c);

// Working buffers that cannot be had: the routine shows its box and returns
// this (report_alloc_failure), shown as -100.
inline constexpr ReportedFailure code_alloc_failure{as_reported(-100)};

// The code a caller gives up for a failure r of a routine it called: its own
// code, but a reported failure as it is.
template <ResultCode From, ResultCode To>
constexpr To pass_as(From r, To code) {
    return already_reported(code_number(r)) ? carry_as<To>(r) : code;
}

static_assert(
    [] {
        for (CodeBand b : code_bands)
            if (b.high != -1 || b.low > b.high || b.low <= -reported_bit) return false;
        return true;
    }(),
    "every band lies between 0 and the flag");
static_assert(
    [] {
        for (CodeBand b : code_bands)
            if (in_band(b, code_alloc_failure)) return false;
        return !already_reported(-1) && !already_reported(stmt_band.low) && !already_reported(0);
    }(),
    "no code of a band is a reported failure");
static_assert(already_reported(code_alloc_failure) && shown_code(code_alloc_failure) == -100 &&
              shown_code(-100) == -100 && shown_code(5) == 5);
static_assert(pass_as(code_alloc_failure, -1) == code_alloc_failure && pass_as(-100, -1) == -1);
static_assert(pass_as(code_alloc_failure, LinCode{-1}) == code_alloc_failure &&
              pass_as(SymCode{-100}, LinCode{-1}) == LinCode{-1} &&
              as_shown(LinCode{code_alloc_failure}) == -100);

}  // namespace qv
