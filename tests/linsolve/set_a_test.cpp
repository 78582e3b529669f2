// SPDX-License-Identifier: GPL-3.0-or-later
#include "linsolve/linsolve.h"
#include "linsolve_fixture.h"

namespace qv::testing {
namespace {

using Row = std::vector<std::string>;

class SetA : public LinsolveTest {
  protected:
    // Row 0 of an n x n matrix filled from left.
    Row row_of(const std::string& left, const Row& names, int cap = 100) {
        const int n = static_cast<int>(names.size());
        StringMatrix a(names.size(), Row(names.size()));
        EXPECT_EQ(set_a(e, left, names, n, a, cap, 0), n) << left;
        return a[0];
    }
};

TEST_F(SetA, CoefficientsOfEachVariable) {
    struct Case {
        const char* left;
        Row names;
        Row row;
    } cases[] = {
        {"+a*x+b*y", {"x", "y"}, {"+a", "+b"}},
        {"+x-y", {"x", "y"}, {"+1", "-1"}},
        {"x", {"x", "y"}, {"1", "0"}},  // no sign: the bare "1"
        // terms of one variable are concatenated, the variable may stand first
        {"+x*a-2*b*y+y", {"x", "y"}, {"+a", "-2*b+1"}},
        // exponent signs are no term boundaries
        {"+2.5e-3*x+1E+2*y", {"x", "y"}, {"+2.5e-3", "+1E+2"}},
        // ... nor is a sign after a lone factor e: one term, cut twice
        {"+x*e-y", {"x", "y"}, {"+e-y", "+e-"}},
        // the term stays cut: y then finds what x left of +x*y
        {"+x*y", {"x", "y"}, {"+y", "+1"}},
        // a plain substring search takes the whole factor it starts in
        {"+2*xy", {"x"}, {"+2"}},
        {"+3*z", {"x", "y", "z"}, {"0", "0", "+3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(row_of(c.left, c.names), c.row) << c.left;
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(SetA, EmptyLeftSideLeavesTheRowAlone) {
    StringMatrix a{{"keep", "keep"}, {"", ""}};
    EXPECT_EQ(set_a(e, "", {"x", "y"}, 2, a, 10, 0), 0);
    EXPECT_EQ(a[0], (Row{"keep", "keep"}));
    EXPECT_EQ(set_a(e, "+x", {"x", "y"}, 2, a, 10, 1), 2);
    EXPECT_EQ(a[1], (Row{"+1", "0"}));
}

TEST_F(SetA, LimitsAreReported) {
    struct Case {
        const char* left;
        int cap;
        int code;
        const char* message;
    } cases[] = {
        // +a and +b make 4 characters: the element capacity 6 allows 3
        {"+a*x+b*x", 6, -1, "m_lng over : set_a"},
        {"+a*x+b*x", 7, 1, nullptr},
        // a one-variable left side +x: E = 2 x 1 x 2 leaves no room for +1
        {"+x", 4, -1, "m_lng over : set_a"},
        // six characters hold at most four boundaries
        {"a+-+-+", 100, -2, "STRM_SIZ Over : set_a"},
    };
    for (const auto& c : cases) {
        host.effects.clear();
        StringMatrix a(1, Row(1));
        EXPECT_EQ(set_a(e, c.left, {"x"}, 1, a, c.cap, 0), c.code) << c.left;
        EXPECT_EQ(box_texts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.left;
    }
}

}  // namespace
}  // namespace qv::testing
