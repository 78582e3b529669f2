// SPDX-License-Identifier: GPL-3.0-or-later
// The table of function names and their numbers, read by fncchk.
#include "core/function_table.h"

#include <array>
#include <string>

namespace qv {

namespace {

struct FunctionName {
    std::string_view name;
    int number;
};

constexpr std::array<FunctionName, 14> function_names{{
    {"ABS", 0},
    {"COS", 1},
    {"EXP", 2},
    {"LOG", 3},
    {"SIN", 4},
    {"TAN", 5},
    {"ACOS", 6},
    {"ASIN", 7},
    {"ATAN", 8},
    {"SQRT", 9},
    {"LOG10", 10},
    {"POW", 50},
    {"ROOTN", 51},
    {"PAI", 90},
}};

}  // namespace

int fncchk(std::string_view name) {
    if (name.size() > 5) return -1;
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const auto& f : function_names)
        if (f.name == upper) return f.number;
    return -1;
}

int function_arity(int number) {
    if (number < 0) return 0;
    if (number < 50) return 1;
    if (number < 80) return 2;
    if (number < 90) return 3;
    if (number < 100) return 1;
    return 0;
}

std::span<const std::string_view> function_name_list() {
    static const auto names = [] {
        std::array<std::string_view, function_names.size()> n{};
        for (size_t i = 0; i < n.size(); ++i)
            n[i] = function_names[i].name;
        return n;
    }();
    return names;
}

}  // namespace qv
