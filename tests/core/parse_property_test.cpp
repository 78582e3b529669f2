// SPDX-License-Identifier: GPL-3.0-or-later
// Random texts through the calculation: valid codes with their messages, values as python3's.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "core/dlrslvd.h"
#include "core/function_table.h"
#include "core/numdchk.h"
#include "core/power_rewrite.h"
#include "core/resolution_table.h"
#include "core/solv_calc.h"
#include "python_oracle.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using testing::Effect;

// Random texts of four kinds: raw bytes, the expression alphabet, token
// sequences that look like expressions, and UTF-8 mixed into them.
class TextSource {
  public:
    explicit TextSource(unsigned seed) : rng_(seed) {}

    std::string next(int kind) {
        switch (kind) {
            case 0:
                return bytes();
            case 1:
                return alphabet();
            case 2:
                return tokens();
            default:
                return utf8();
        }
    }

  private:
    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    template <size_t N>
    const char* pick(const char* const (&items)[N]) {
        return items[below(N)];
    }

    std::string bytes() {
        std::string s(below(24), '\0');
        for (char& c : s)
            c = static_cast<char>(below(256));
        return s;
    }
    std::string alphabet() {
        static constexpr std::string_view chars = "ab0129.eEx_#%&()*+,-/<>[]^|~ ";
        std::string s(below(40), ' ');
        for (char& c : s)
            c = chars[below(chars.size())];
        return s;
    }
    std::string tokens() {
        static const char* const operands[] = {"a",  "x1",   "2",    "1.5",       "2e-3", "1E+5",
                                               ".5", "0x1F", "m[i]", "m[i+1][j]", "_b",   "a[]"};
        static const char* const operators[] = {"+", "-", "*", "/", "%", "**",
                                                "^", "~", "|", "<", ",", ""};
        static const char* const openers[] = {"(",    "SIN(", "pow(", "ROOTN(", "#4(",
                                              "#80(", "foo(", "-(",   "+("};
        std::string s;
        int depth = 0;
        const size_t n = below(12);
        for (size_t i = 0; i < n; ++i) {
            if (below(4) == 0) {
                s += pick(openers);
                ++depth;
            }
            s += pick(operands);
            while (depth > 0 && below(3) == 0) {
                s += ')';
                --depth;
            }
            s += pick(operators);
        }
        s += pick(operands);
        if (below(4) != 0) s.append(static_cast<size_t>(depth), ')');
        return s;
    }
    std::string utf8() {
        static const char* const pieces[] = {"式", "é", "😀", "\xC2\x85", "\xE5\xBC", "\xFF",
                                             "\t", "a", "+", "(",        ")",        "1"};
        std::string s = tokens();
        const size_t n = 1 + below(3);
        for (size_t i = 0; i < n; ++i)
            s.insert(below(s.size() + 1), pick(pieces));
        return s;
    }

    std::mt19937 rng_;
};

bool is_operator_byte(int op) {
    return op > 0 && op < 128 &&
           std::string_view("+-|*/%&><^~").find(static_cast<char>(op)) != std::string_view::npos;
}

// The shape every built table must have, whatever the text.
void check_table(const ResolutionTable& t, int rows) {
    for (int k = 0; k < t.capacity(); ++k) {
        const std::string& l = t.left[k];
        const std::string& r = t.right[k];
        if (k >= rows) {
            ASSERT_TRUE(l.empty() && r.empty()) << "row " << k;
            continue;
        }
        ASSERT_GE(l.size(), slot_header) << "row " << k;
        EXPECT_NE(std::string_view("!#@*? &").find(l[0]), std::string_view::npos) << k;
        EXPECT_EQ(l[3], ' ');
        if (rows == 1 && r.empty()) {
            EXPECT_EQ(l.substr(1, 3), "   ");
            continue;
        }
        ASSERT_GE(r.size(), slot_header) << "row " << k;
        EXPECT_EQ(r[0], '%') << "row " << k << " was never taken up";
        EXPECT_NE(std::string_view(" !#&?").find(r[1]), std::string_view::npos) << k;
        EXPECT_EQ(r[3], ' ');
        const int parent = parent_link(l);
        if (k == 0) {
            EXPECT_EQ(l[1], '/');
        } else {
            EXPECT_GE(parent, 0) << k;
            EXPECT_LT(parent, k) << k;
            EXPECT_TRUE(l[2] == '0' || l[2] == '1') << k;
        }
        if (r[1] == '&') {
            EXPECT_EQ(static_cast<int>(r[2]), function_arity(std::stoi(r.substr(5))));
        } else if (r[1] != '?' && l[0] != '?' && l[0] != '@' && l[0] != '*') {
            EXPECT_TRUE(is_operator_byte(static_cast<unsigned char>(r[2]))) << k;
        }
    }
}

TEST(ParseProperty, EveryTextEndsWithAValidCodeAndItsMessage) {
    testing::FakeHost host;
    Engine e(host);
    TextSource source(20240917u);
    const std::set<SolvedCode> split_failures = {
        split_bad_literal, split_bad_syntax,       split_bad_number,    split_buffer_over,
        split_name_over,   split_unknown_function, split_bad_arguments, split_bad_operator,
        power_invalid,     power_illegal};
    const std::set<SolvedCode> solved_failures = {solved_full, solved_empty, solved_invalid};

    for (int i = 0; i < 4000; ++i) {
        const std::string text = source.next(i % 4);
        SCOPED_TRACE(::testing::PrintToString(text));

        std::string work = text, left, right;
        int op = -1;
        e.msg.clear();
        host.clear();
        const SolvedCode split = dlrslvd(e, work, left, right, op);
        if (failed(split)) {
            EXPECT_TRUE(split_failures.count(split)) << split;
            EXPECT_FALSE(e.msg.empty());
            EXPECT_EQ(host.effects.size(), split == split_bad_operator ? 1u : 0u);
        } else if (split == split_operand) {
            EXPECT_TRUE(right.empty());
            EXPECT_EQ(op, 0);
        } else if (split == split_binary) {
            EXPECT_TRUE(is_operator_byte(op)) << op;
        } else {
            ASSERT_EQ(split, split_function);
            ASSERT_FALSE(right.empty());
            EXPECT_EQ(right[0], '#');
            EXPECT_EQ(op, function_arity(std::stoi(right.substr(1))));
        }

        ResolutionTable table(20, 2 * text.size() + 6);
        e.msg.clear();
        host.clear();
        const SolvedCode built = solved(e, text, table);
        const int rows = count_of(built);
        if (failed(built)) {
            EXPECT_TRUE(solved_failures.count(built)) << built;
            ASSERT_EQ(host.boxes().size(), 1u);
            EXPECT_EQ(host.boxes()[0].caption, "ＱＶエラーメッセージ");
            EXPECT_TRUE(e.msg.empty());
            check_table(table, 0);
        } else {
            EXPECT_GE(rows, 1);
            EXPECT_LT(rows, table.capacity());
            EXPECT_TRUE(host.effects.empty());
            check_table(table, rows);
        }

        std::string out;
        const NumClass cls = numdchk(text, &out);
        EXPECT_GE(cls, num_bad_real);
        EXPECT_LE(cls, num_hex);
        if (cls == num_hex) {
            ASSERT_FALSE(out.empty());
            EXPECT_TRUE(std::all_of(out.begin() + (out[0] == '-'), out.end(), [](char c) {
                return (c >= '0' && c <= '9') || c == 'e' || c == '+' || c == '.';
            })) << out;
        }
    }
}

// Random expressions of powers, calls and remainders, written once and read
// both by the engine and by Python's parser: the same text must have the same
// value, or fail in both. A base is a number or a group (the engine refuses a
// call as a base and a power as an exponent without brackets); an exponent is
// a number, a call or a group.
class PowerSource {
  public:
    explicit PowerSource(unsigned seed) : rng_(seed) {}

    std::string expression(int depth) {
        std::string s = below(5) == 0 ? "-" : "";
        s += term(depth);
        if (below(2)) s += (below(2) ? "+" : "-") + term(depth);
        return s;
    }

  private:
    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    std::string term(int depth) {
        std::string s = factor(depth);
        static const char* const ops[] = {"*", "/", "%", "%"};
        if (below(2)) s += ops[below(4)] + factor(depth);
        return s;
    }
    std::string factor(int depth) {
        if (below(2)) return primary(depth);
        const std::string base = below(3) && depth > 0 ? group(depth) : number();
        switch (below(3)) {
            case 0:
                return base + "**" + number();
            case 1:
                return base + "**" + (depth > 0 ? call(depth) : number());
            default:
                return base + "**" + (depth > 0 ? group(depth) : number());
        }
    }
    std::string primary(int depth) {
        if (depth <= 0 || below(3) == 0) return number();
        return below(2) ? call(depth) : group(depth);
    }
    std::string group(int depth) { return "(" + expression(depth - 1) + ")"; }
    std::string call(int depth) {
        static const char* const one[] = {"SQRT", "SIN", "COS", "EXP", "ABS", "ATAN", "LOG"};
        if (below(4) == 0)
            return "POW(" + expression(depth - 1) + "," + expression(depth - 1) + ")";
        return std::string(one[below(7)]) + "(" + expression(depth - 1) + ")";
    }
    std::string number() {
        static const char* const numbers[] = {"0", "1",   "2",    "3",    "5",    "7",
                                              "9", "1.5", "0.25", "2e-1", "1E+1", ".5"};
        return numbers[below(12)];
    }

    std::mt19937 rng_;
};

TEST(ParseProperty, PowersCallsAndRemaindersAgreeWithPython) {
    PowerSource source(20261224u);
    std::vector<std::string> texts;
    for (int i = 0; i < 2000; ++i)
        texts.push_back(source.expression(1 + i % 2));
    const auto oracle = testing::python_values(texts, testing::Rounding::fourteen_sig);
    if (oracle.empty()) GTEST_SKIP() << "python3 is not available";

    testing::FakeHost host;
    Engine e(host);
    host.keep_effects = false;
    int both_computed = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        std::string out;
        e.msg.clear();
        const CalcCode r = solv_calc(e, texts[i], calc_silent, out);
        if (!oracle[i].ok) {
            EXPECT_TRUE(failed(r)) << "Python: " << oracle[i].error << ", engine: " << out;
            continue;
        }
        ASSERT_TRUE(ok(r)) << e.msg;
        EXPECT_DOUBLE_EQ(e.calc.last_value, oracle[i].value);
        ++both_computed;
    }
    // Most texts must have a value, or the comparison says little.
    EXPECT_GT(both_computed, static_cast<int>(texts.size()) / 2);
}

}  // namespace
}  // namespace qv
