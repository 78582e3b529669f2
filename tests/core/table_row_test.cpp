// SPDX-License-Identifier: GPL-3.0-or-later
// decode_row: the rows solved writes, as every reader of a table sees them.
#include "core/table_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_host.h"

namespace qv {
namespace {

using K = SlotKind;
using S = RowSide;

struct Want {
    K lk;
    const char* lt;
    K rk;
    const char* rt;
    int parent;
    S side;
    bool single;
    char op;  // an operation's operator; a function row's count; a link's position
};

struct Decode : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};
    ResolutionTable table{0, 0};

    SolvedCode build(std::string_view text) {
        table = ResolutionTable(64, 2 * text.size() + 6);
        return solved(e, text, table);
    }
};

TEST_F(Decode, RowsAsSolvedWroteThem) {
    struct Case {
        const char* text;
        std::vector<Want> rows;
    } cases[] = {
        {"5", {{K::number, "5", K::other, "", -1, S::none, true, '\0'}}},
        {"a[i+1]", {{K::name, "a[i+1]", K::other, "", -1, S::none, true, '\0'}}},
        {"a-b-c",
         {{K::open, "a-b", K::name, "c", -1, S::left, false, '-'},
          {K::name, "a", K::name, "b", 0, S::left, false, '-'}}},
        // A sign splits as an empty number and the operand.
        {"-i*2",
         {{K::number, "", K::open, "i*2", -1, S::left, false, '-'},
          {K::name, "i", K::number, "2", 0, S::right, false, '*'}}},
        {"a+SIN(x)*2",
         {{K::name, "a", K::open, "#4(x)*2", -1, S::left, false, '+'},
          {K::open, "#4(x)", K::number, "2", 0, S::right, false, '*'},
          {K::arg_name, "x", K::call, "#4", 1, S::left, false, '\x01'}}},
        {"1+POW(a,b*c)",
         {{K::number, "1", K::open, "#50(a,b*c)", -1, S::left, false, '+'},
          {K::call, "a,b*c", K::call, "#50", 0, S::right, false, '\x02'},
          {K::link, "b*c", K::name, "a", 1, S::left, false, '0'},
          {K::name, "b", K::name, "c", 2, S::left, false, '*'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(build(c.text), SolvedCode{static_cast<int>(c.rows.size())});
        for (size_t k = 0; k < c.rows.size(); ++k) {
            SCOPED_TRACE("row " + std::to_string(k));
            const Want& w = c.rows[k];
            const RowView v = decode_row(table, static_cast<int>(k));
            EXPECT_EQ(v.left.kind, w.lk);
            EXPECT_EQ(v.left.text, w.lt);
            EXPECT_EQ(v.right.kind, w.rk);
            EXPECT_EQ(v.right.text, w.rt);
            // Any negative link is a root (a one-operand table's is a blank).
            if (w.parent < 0) {
                EXPECT_LT(v.parent, 0);
            } else {
                EXPECT_EQ(v.parent, w.parent);
            }
            if (!w.single) {
                EXPECT_EQ(v.side, w.side);
            }
            EXPECT_EQ(v.single, w.single);
            EXPECT_EQ(v.op, w.op);
            EXPECT_FALSE(v.waiting);
        }
    }
}

TEST_F(Decode, CallsGiveTheirCountsPositionsAndFunctions) {
    ASSERT_EQ(build("1+POW(a,b*c)"), SolvedCode{4});
    const RowView call = decode_row(table, 1);
    EXPECT_TRUE(call.function_row());
    EXPECT_EQ(call.argument_count(), 2);
    EXPECT_TRUE(call.function_marked());
    EXPECT_EQ(call.function(), 50);
    EXPECT_EQ(call.call_row(1), 1);
    EXPECT_EQ(decode_row(table, 2).argument_position(), 0);

    // The last argument of a call of one argument sits on the function row.
    ASSERT_EQ(build("SIN(x)"), SolvedCode{1});
    const RowView one = decode_row(table, 0);
    EXPECT_TRUE(one.left.is_argument());
    EXPECT_EQ(one.call_row(0), 0);
    EXPECT_EQ(one.function(), 4);

    // With more arguments it sits on the last link row, whose parent is the call.
    ASSERT_EQ(build("POW(a,2)"), SolvedCode{2});
    const RowView last = decode_row(table, 1);
    EXPECT_EQ(last.left.kind, SlotKind::arg_number);
    EXPECT_EQ(last.call_row(1), 0);
}

TEST_F(Decode, DeliveredValuesReadAsNumbers) {
    ASSERT_EQ(build("1+POW(a,b*c)"), SolvedCode{4});
    // b*c goes to the link row's left slot: the last argument, now a number.
    EXPECT_EQ(deliver_value(table, 3, 4, "6"), Delivery::Done);
    EXPECT_EQ(decode_row(table, 2).left.kind, SlotKind::arg_number);
    EXPECT_EQ(decode_row(table, 2).left.text, "6");
    // The call's value goes to the root's right operand.
    EXPECT_EQ(deliver_value(table, 1, 4, "36"), Delivery::Done);
    const RowView root = decode_row(table, 0);
    EXPECT_EQ(root.right.kind, SlotKind::number);
    EXPECT_EQ(root.right.text, "36");
    EXPECT_EQ(deliver_value(table, 0, 4, "37"), Delivery::Root);
    // A parent past the rows in use.
    EXPECT_EQ(deliver_value(table, 3, 2, "6"), Delivery::BadParent);
}

// Bytes solved never writes decode as no kind and no side, so that every
// reader refuses the row the same way.
TEST_F(Decode, ForeignBytes) {
    ResolutionTable t(3, 29);
    t.left[0] = "x/0 a";
    t.right[0] = "%y+ b";
    t.left[1] = "#0x a";
    t.right[1] = std::string("%&\x02 x5");
    const RowView a = decode_row(t, 0);
    EXPECT_EQ(a.left.kind, SlotKind::other);
    EXPECT_EQ(a.right.kind, SlotKind::other);
    EXPECT_EQ(a.left.text, "a");
    const RowView b = decode_row(t, 1);
    EXPECT_EQ(b.side, RowSide::none);
    EXPECT_EQ(b.parent, 0);
    // Without its mark the number still reads for the call, not for its name.
    EXPECT_FALSE(b.function_marked());
    EXPECT_EQ(b.function(), 5);
    const RowView empty = decode_row(t, 2);
    EXPECT_TRUE(empty.single);
    EXPECT_EQ(empty.left.kind, SlotKind::other);
    EXPECT_TRUE(empty.left.text.empty());
    EXPECT_EQ(deliver_value(t, 1, 3, "1"), Delivery::BadSide);
}

}  // namespace
}  // namespace qv
