// SPDX-License-Identifier: GPL-3.0-or-later
// The table of function names and their numbers, read by fncchk.
#include "core/function_table.h"

#include <array>
#include <string>

namespace qv {

namespace {

struct FunctionName {
    std::string_view name;
    FunctionNumber number;
};

constexpr std::array<FunctionName, 14> function_names{{
    {"ABS", fn_abs},
    {"COS", fn_cos},
    {"EXP", fn_exp},
    {"LOG", fn_log},
    {"SIN", fn_sin},
    {"TAN", fn_tan},
    {"ACOS", fn_acos},
    {"ASIN", fn_asin},
    {"ATAN", fn_atan},
    {"SQRT", fn_sqrt},
    {"LOG10", fn_log10},
    {"POW", fn_pow},
    {"ROOTN", fn_rootn},
    {"PAI", fn_pai},
}};

}  // namespace

int fncchk(std::string_view name) {
    if (name.size() > function_name_keep) return fn_unknown;
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const auto& f : function_names)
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
        std::array<std::string_view, function_names.size()> n{};
        for (size_t i = 0; i < n.size(); ++i)
            n[i] = function_names[i].name;
        return n;
    }();
    return names;
}

}  // namespace qv
