// SPDX-License-Identifier: GPL-3.0-or-later
// The expansion passes on their own: sdet on one minor, smtrix on a text.
#include "linsolve/linsolve.h"
#include "linsolve_fixture.h"

namespace qv::testing {
namespace {

using Row = std::vector<std::string>;

const StringMatrix abcd{{"+a", "+b"}, {"+c", "+d"}};
const StringMatrix a_to_i{{"+a", "+b", "+c"}, {"+d", "+e", "+f"}, {"+g", "+h", "+i"}};

class Determinant : public LinsolveTest {};

TEST_F(Determinant, SdetExpandsOneRowOfTheColumnsLeft) {
    struct Case {
        StringMatrix work;  // struck columns are empty
        int d;
        const char* marker;
        const char* out;
    } cases[] = {
        // the last minor: one element left in the last row, no marker
        {{{"+a", "+b"}, {"", "+d"}}, 1, "$0", "+(+d)"},
        {{{"+a", "+b", "+c"}, {"", "+e", "+f"}, {"", "+h", "+i"}}, 1, "$0", "+(+e)*$0:1-(+f)*$0:2"},
        // signs follow the place among the columns left, not the column
        {{{"+a", "+b", "+c"}, {"+d", "", "+f"}, {"+g", "", "+i"}}, 1, "$1", "+(+d)*$1:0-(+f)*$1:2"},
        // a zero is skipped but keeps its place
        {{{"+a", "+b", "+c"}, {"", "0", "+f"}, {"", "+h", "+i"}}, 1, "$0", "-(+f)*$0:2"},
        {{{"+a", "+b"}, {"", "0"}}, 1, "$0", ""},
        // a row of an equation with an empty left side
        {{{"+a", "+b", "+c"}, {"", "", ""}, {"", "+h", "+i"}}, 1, "$0", ""},
    };
    for (const auto& c : cases) {
        std::string out = "junk";
        const int n = static_cast<int>(c.work.size());
        EXPECT_EQ(count_of(sdet(e, c.work, n, c.d, c.marker, out, 1000)),
                  static_cast<int>(std::string(c.out).size()));
        EXPECT_EQ(out, c.out);
    }
    EXPECT_TRUE(host.boxes().empty());

    std::string out;
    EXPECT_EQ(sdet(e, {{"+a", "+b"}, {"", "+d"}}, 2, 1, "$0", out, 5), sdet_too_long);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"small determinant length exceeds detlng"});
}

TEST_F(Determinant, PassesOfTheWorkedExamples) {
    std::string det = "(+a)*$0-(+b)*$1";
    EXPECT_EQ(count_of(smtrix(e, abcd, 2, det, 1000)), 19);
    EXPECT_EQ(det, "(a)*((d))-(b)*((c))");

    det = "(+a)*$0-(+b)*$1+(+c)*$2";
    ASSERT_GT(count_of(smtrix(e, a_to_i, 3, det, 1000)), 0);
    EXPECT_EQ(det, "(a)*((e)*$0:1-(f)*$0:2)-(b)*((d)*$1:0-(f)*$1:2)+(c)*((d)*$2:0-(e)*$2:1)");
    ASSERT_GT(count_of(smtrix(e, a_to_i, 3, det, 1000)), 0);
    EXPECT_EQ(det, "(a)*((e)*((i))-(f)*((h)))-(b)*((d)*((i))-(f)*((g)))+(c)*((d)*((h))-(e)*((g)))");
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Determinant, MatrixHelpers) {
    StringMatrix b(2, std::vector<std::string>(2));
    EXPECT_TRUE(ok(copy_mtrx(abcd, b, 2)));
    EXPECT_EQ(b, abcd);
    EXPECT_TRUE(ok(delcolm(e, b, 2, 1)));
    EXPECT_EQ(b, (StringMatrix{{"+a", ""}, {"+c", ""}}));
    EXPECT_EQ(delcolm(e, b, 2, 2), delcolm_bad_column);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"del colm error"});
}

TEST_F(Determinant, EmptyMinorsBecomeZero) {
    std::string det = "(+a)*$0-(+b)*$1";
    EXPECT_GT(count_of(smtrix(e, {{"+a", "+b"}, {"", ""}}, 2, det, 1000)), 0);
    EXPECT_EQ(det, "(a)*0-(b)*0");
}

TEST_F(Determinant, SmtrixFailures) {
    struct Case {
        const char* text;
        const StringMatrix* m;
        int64_t l;
        LinCode code;
        const char* message;
    } cases[] = {
        {"(+a)*$2", &abcd, 1000, smtrix_bad_marker, "Process Error : smtrix"},
        {"(+a)*$5:0", &a_to_i, 1000, smtrix_bad_marker, "Process Error:smtrix"},
        {"(+a)*$x", &abcd, 1000, smtrix_bad_marker, "Process Error : smtrix"},
        // as many indices as rows leave no row to expand along
        {"(+a)*$0:1", &abcd, 1000, smtrix_bad_marker, "Process Error : smtrix"},
        // eight characters hold at most three markers
        {"$0$0$0$0", &abcd, 1000, smtrix_markers_over, "DOL_SIZ Over : smtrix"},
        {"(+a)*$0:1", &a_to_i, 3, smtrix_bad_marker, "dollng Over : smtrix"},
        // the text before the first marker reaches L - 1
        {"(+a)*$0-(+b)*$1", &abcd, 6, smtrix_too_long, "detbf detlng Over1 : smtrix"},
        // the expansion "(+(+d)" after it does
        {"(+a)*$0-(+b)*$1", &abcd, 8, smtrix_too_long, "detbf detlng Over2 : smtrix"},
        // the closing bracket after the marker reaches L
        {"((+a)*$0)", &abcd, 14, smtrix_too_long, "detbf detlng Over3 : smtrix"},
        {"((+a)*$0)", &abcd, 15, LinCode{11}, nullptr},
        // so does the tail after the last marker
        {"(+a)*$0-(+b)*$1+z", &abcd, 26, smtrix_too_long, "detbf detlng Over4 : smtrix"},
        {"(+a)*$0-(+b)*$1+z", &abcd, 29, LinCode{21}, nullptr},
    };
    for (const auto& c : cases) {
        host.effects.clear();
        std::string det = c.text;
        EXPECT_EQ(smtrix(e, *c.m, static_cast<int>(c.m->size()), det, c.l), c.code)
            << c.text << " L=" << c.l;
        EXPECT_EQ(box_texts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.text << " L=" << c.l;
    }
}

// Once the expansions outgrow the capacity only their lengths are taken, yet
// a later minor that alone overflows still reports its own message first.
TEST_F(Determinant, OverflowOfALaterMinorStillShows) {
    const StringMatrix m{{"+a", "+b"}, {"+c", "+" + std::string(40, 'q')}};
    std::string det = "(+a)*$1-(+a)*$1-(+a)*$1+(+a)*$0";
    EXPECT_EQ(smtrix(e, m, 2, det, 12), smtrix_bad_marker);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"small determinant length exceeds detlng"});

    host.effects.clear();
    det = "(+a)*$1-(+a)*$1-(+a)*$1";
    EXPECT_EQ(smtrix(e, m, 2, det, 12), smtrix_too_long);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"detbf detlng Over2 : smtrix"});
}

}  // namespace
}  // namespace qv::testing
