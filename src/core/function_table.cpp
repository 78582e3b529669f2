// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the built-in functions, read by fncchk, fnc_apply and expand.
#include "core/function_table.h"

#include <array>
#include <cmath>
#include <string>

#include "core/functions.h"

namespace qv {

namespace {

// A new function is one row here: number (its range gives the arity, see
// function_arity), both spellings and its value.
constexpr FunctionDecl function_table[] = {
    {0, "ABS", "fabs", [](const double* a) { return std::fabs(a[0]); }},
    {1, "COS", "cos", [](const double* a) { return std::cos(a[0]); }},
    {2, "EXP", "exp", [](const double* a) { return std::exp(a[0]); }},
    {3, "LOG", "log", [](const double* a) { return std::log(a[0]); }},
    {4, "SIN", "sin", [](const double* a) { return std::sin(a[0]); }},
    {5, "TAN", "tan", [](const double* a) { return std::tan(a[0]); }},
    {6, "ACOS", "acos", [](const double* a) { return std::acos(a[0]); }},
    {7, "ASIN", "asin", [](const double* a) { return std::asin(a[0]); }},
    {8, "ATAN", "atan", [](const double* a) { return std::atan(a[0]); }},
    {9, "SQRT", "sqrt", [](const double* a) { return std::sqrt(a[0]); }},
    {10, "LOG10", "log10", [](const double* a) { return std::log10(a[0]); }},
    {50, "POW", "pow", [](const double* a) { return std::pow(a[0], a[1]); }},
    {51, "ROOTN", "rootn", [](const double* a) { return rootn(a[0], a[1]); }},
    // Without a name expand would write the call as a bracket: (2) for PAI(2).
    {90, "PAI", "pai", [](const double* a) { return a[0] * 3.141592653589793; }},
};

constexpr bool table_sound() {
    int before = -1;
    for (const FunctionDecl& f : function_table) {
        if (f.number <= before || f.number >= fn_number_end) return false;
        if (f.name.empty() || f.name.size() > function_name_keep || f.expand_name.empty())
            return false;
        for (const char c : f.name)
            if (c >= 'a' && c <= 'z') return false;
        if (f.apply == nullptr) return false;
        before = f.number;
    }
    return true;
}
static_assert(table_sound(),
              "function numbers rise below fn_number_end; names fit and are upper case");

// The rows by number, for the calls of a compiled loop.
constexpr auto by_number = [] {
    std::array<const FunctionDecl*, fn_number_end> rows{};
    for (const FunctionDecl& f : function_table)
        rows[static_cast<size_t>(f.number)] = &f;
    return rows;
}();

}  // namespace

std::span<const FunctionDecl> function_decls() {
    return function_table;
}

const FunctionDecl* function_decl(int number) {
    if (number < 0 || number >= fn_number_end) return nullptr;
    return by_number[static_cast<size_t>(number)];
}

int fncchk(std::string_view name) {
    if (name.size() > function_name_keep) return fn_unknown;
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const FunctionDecl& f : function_table)
        if (f.name == upper) return f.number;
    return fn_unknown;
}

int function_arity(int number) {
    if (number < 0) return 0;
    if (number < fn_binary_from) return 1;
    if (number < fn_ternary_from) return 2;
    if (number < fn_constant_from) return 3;
    if (number < fn_number_end) return 1;
    return 0;
}

std::span<const std::string_view> function_name_list() {
    static const auto names = [] {
        std::array<std::string_view, std::size(function_table)> n{};
        for (size_t i = 0; i < n.size(); ++i)
            n[i] = function_table[i].name;
        return n;
    }();
    return names;
}

}  // namespace qv
