// SPDX-License-Identifier: GPL-3.0-or-later
// A run from statements read and analysed once must leave what a run that
// reads and analyses each statement where it meets it leaves: values to the
// bit, lines, messages, boxes, status texts, line numbers and plot points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine.h"
#include "script/qv_exe.h"
#include "support/fake_host.h"
#include "support/run_outcome.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;
using testing::RunOutcome;

struct RunSetup {
    int digit = 14;
    int rd_buf = 0;  // 0: as it is
    int steps = 0;   // 0: one continuous run; else so many steps (F4)
    bool last_texts = false;
};

RunOutcome run(const Lines& data, const RunSetup& s, bool plans) {
    testing::FakeHost host;
    host.last_texts = s.last_texts;
    for (int i = 0; i < 8; ++i)
        host.answers.push_back(i % 2 ? Answer::Yes : Answer::No);
    Engine e{host};
    e.settings.digit = s.digit;
    if (s.rd_buf > 0) e.settings.rd_buf = s.rd_buf;
    e.settings.grf_cnt = 1000;
    e.run.seq_plans = plans;
    e.params.set_lines({"s = 0", "c = 0", "u = 1"});
    host.expression_lines = data;
    RunOutcome o;
    if (s.steps == 0) {
        e.run.run_mode = RunMode::continuous;
        o.codes.push_back(run_seq(e));
        testing::note_state(e, host, o);
        return o;
    }
    for (int k = 0; k < s.steps; ++k) {
        e.run.run_mode = RunMode::step;
        o.codes.push_back(run_seq(e));
        testing::note_state(e, host, o);
    }
    return o;
}

void expect_same(const Lines& data, const RunSetup& s = {}) {
    const RunOutcome want = run(data, s, false);
    const RunOutcome got = run(data, s, true);
    EXPECT_EQ(got.codes, want.codes) << data[0];
    EXPECT_EQ(got.state, want.state) << data[0] << (s.last_texts ? " (last texts)" : "");
}

const std::vector<Lines> goto_cases = {
    // A loop made with a label, if() and goto, both if() forms.
    {"i = 0;", "L1: s = s + i*2;", "i = i + 1;", "if(i < 60) goto L1;"},
    {"i = 0;", "L1: s = s + i;", "i = i + 1;", "if(i < 40){ goto L1; }", "c = i;"},
    // Blank lines, comments, a statement over several lines, CR LF ends.
    {"i = 0;\r", "\r", "L1: # the top\r", "  s = s +\r", "   i;\r", "i = i + 1;\r",
     "if(i < 25) goto L1; # back\r", "c = s;\r"},
    // Forward and backward jumps, a label reached by several gotos, a label
    // with blanks before its ':'.
    {"i = 0;", "goto L2;", "L1 : c = c + 1;", "L2: i = i + 1;", "if(i < 30) goto L1;",
     "if(c < 100) goto L3;", "s = -1;", "L3: s = c;"},
    // A goto out of a for() loop and into the top again; nested loops.
    {"n = 0;", "L1: for(i=0; i<10; i=i+1){ s = s + i; if(s > 50) goto L2; }", "L2: n = n + 1;",
     "s = 0;", "if(n < 5) goto L1;"},
    // A goto to a label inside its own block statement, then the top level.
    {"i = 0;", "L0: i = i + 1;", "{ c = c + 1; goto M1; s = 99; M1: u = u + 1; }",
     "if(i < 8) goto L0;"},
    // A missing label after some passes; an error on a later pass.
    {"i = 0;", "L1: i = i + 1;", "if(i > 5) goto NOWHERE;", "goto L1;"},
    {"i = 5;", "L1: s = s + 1/i;", "i = i - 1;", "goto L1;"},
    // stop() going on, plot() in a goto loop, the end mark.
    {"i = 0;", "L1: i = i + 1;", "plot(i, i*i);", "if(i == 3) stop(1, \"at %i%\");",
     "if(i < 12) goto L1;", "END-OF-SEQ", "s = 5;"},
    // A statement the data ends in, reached after passes; a lone '}'.
    {"i = 0;", "L1: i = i + 1;", "if(i < 4) goto L1;", "s = s + 1"},
    {"i = 0;", "L1: i = i + 1;", "}", "if(i < 4) goto L1;"},
    // Loops whose passes hand over to the statement path: a division by
    // zero in the body, an end condition that cannot be computed; plot() and
    // if() in the body; a loop within a loop.
    {"i = 5;", "L1: s = s + 1/i;", "i = i - 1;", "if(i > -3) goto L1;"},
    {"i = 0;", "L1: i = i + 1;", "c = c + i;", "if(10/(5-i) > 0) goto L1;"},
    {"i = 0;", "L1: i = i + 1;", "plot(i, -i);", "if(i > 5) c = c + 2;", "if(i < 30) goto L1;"},
    {"j = 0;", "L0: i = 0;", "j = j + 1;", "L1: i = i + 1;", "s = s + i*j;", "if(i < 7) goto L1;",
     "if(j < 5) goto L0;"},
    // A goto back that is unconditional, left by a goto forward; one in an
    // if() block, also one whose condition fails to compute; a stop() that
    // ends an endless one.
    {"i = 0;", "L1: s = s + i*2;", "i = i + 1;", "if(i >= 60) goto L2;", "goto L1;", "L2: c = i;"},
    {"i = 0;", "L1: s = s + i;", "i = i + 1;", "if(i < 40){ goto L1; }", "c = i;"},
    {"i = 0;", "L1: i = i + 1;", "c = c + i;", "if(10/(7-i) > 0){ goto L1; }", "s = c;"},
    {"i = 0;", "L1: i = i + 1;", "if(i == 50) stop(0, \"end %i%\");", "goto L1;"},
    // Straight-line statements with if() blocks between the label and the
    // goto: blocks that run, fail half way, leave by goto, hold a stop().
    {"i = 0;", "L1: s = s + i;", "if(i % 3 == 0){ c = c + 1; u = u * 1.5; }", "i = i + 1;",
     "if(i < 40) goto L1;"},
    {"i = 0;", "L1: i = i + 1;", "if(i > 3){ c = c + 1; s = s + 1/(i-9); u = u + 1; }",
     "if(i < 20) goto L1;"},
    {"i = 0;", "L1: i = i + 1;", "if(i > 5){ c = c + i; goto L2; }", "goto L1;", "L2: s = c;"},
    {"i = 0;", "L1: i = i + 1;", "if(i > 2){ if(i < 6){ c = c + 1; } s = s + c; }",
     "if(i == 7){ stop(1, \"at %i%\"); }", "if(i < 12) goto L1;"},
    // sigma() and for() loops inside a goto loop.
    {"i = 0;", "L1: i = i + 1;", "t = sigma(k, k=1, k<=i, +1, k*k);", "s = s + t;",
     "if(i < 15) goto L1;"},
    {"i = 0;", "L1: i = i + 1;", "for(j=0; j<i; j=j+1){ s = s + i*j; }", "if(i < 15) goto L1;"},
    // for() loops two and three deep in a goto loop: with an if() block, a
    // stop(), a plot(), a write(), a failure inside at some pass, a stuck one.
    {"i = 0;", "L1: i = i + 1;",
     "for(j=0; j<i; j=j+1){ for(k=0; k<3; k=k+1){ s = s + i*j - k; } if(j == 2){ c = c + 1; } }",
     "if(i == 6) stop(1, \"at %s%\");", "if(i < 12) goto L1;"},
    {"i = 0;", "L1: i = i + 1;",
     "for(j=0; j<3; j=j+1){ for(k=0; k<2; k=k+1){ for(m=0; m<2; m=m+1){ plot(i, j*k-m); } } "
     "write(w.txt, \"%g\\n\", j); }",
     "if(i < 9) goto L1;"},
    {"i = 0;", "L1: i = i + 1;",
     "for(j=0; j<3; j=j+1){ for(k=0; k<2; k=k+1){ s = s + 1/(i-5-j); } }", "if(i < 9) goto L1;"},
    {"i = 0;", "L1: i = i + 1;",
     "for(j=0; j<3; j=j+1){ for(k=99990+i; k<100010; k=k+1){ c = c + 1; } }", "if(i < 4) goto L1;"},
    {"i = 0;", "L1: i = i + 1;",
     "for(j=0; j<3; j=j+1){ t = sigma(k, k=1, k<=j+i, +1, k/(i-4)); s = s + t; }",
     "if(i < 9) goto L1;"},
    // Two labels of one name: the first wins. A label inside a quoted text
    // is no label.
    {"i = 0;", "stop(1, \"X1: here\");", "X1: i = i + 1;", "X1: c = c + 5;", "if(i < 6) goto X1;"},
    // Elements filled by a goto loop and read by a for() loop; elements read
    // before they are written, coming back, at negative indices.
    {"i = 0;", "L1: a[i] = i*3;", "i = i + 1;", "if(i < 50) goto L1;",
     "for(j=0; j<50; j=j+2){ s = s + a[j]; }"},
    {"i = 40;", "L1: s = s + a[i%7];", "a[i%7] = i;", "i = i - 1;", "if(i > -5) goto L1;"},
    // Statements a goto loop runs in place on the statement path: read() of
    // a file the run wrote, also past its last line; ln_solv() solved and
    // unsolvable; nroot(); a for() and a sigma() under an if() block, also
    // failing inside; a goto out of a block that holds one; a labelled one.
    {"for(i=0; i<12; i=i+1){ write(g.txt, \"%g,%g\\n\", i, i*3); }", "i = 0;",
     "L1: x = read(g.txt, 2, i);", "s = s + x;", "i = i + 1;", "if(i < 12) goto L1;"},
    {"for(i=0; i<12; i=i+1){ write(g.txt, \"%g,%g\\n\", i, i*3); }", "i = 0;", "L1: i = i + 1;",
     "x = read(g.txt, 2, i);", "s = s + x;", "if(i < 20) goto L1;"},
    {"i = 0;", "L1: i = i + 1;", "ln_solv(x,y){ x + y = 3; x - y = 1; }", "c = c + i;",
     "if(i < 5) goto L1;"},
    {"i = 0;", "L1: i = i + 1;", "c = c + i;",
     "if(i > 3){ ln_solv(x,y){ x + y = 3; 2*x + 2*y = 6; } }", "if(i < 6) goto L1;"},
    {"i = 0;", "L1: i = i + 1;", "nroot(2, z){ 1; -3; 2; }", "c = c + i;", "if(i < 9) goto L1;"},
    {"i = 0;", "L1: i = i + 1;", "if(i % 2 == 0){ for(j=0; j<i; j=j+1){ s = s + j; } c = c + 1; }",
     "if(i < 12) goto L1;"},
    {"i = 0;", "L1: i = i + 1;", "if(i > 2){ t = sigma(k, k=1, k<=i, +1, k/(i-6)); s = s + t; }",
     "if(i < 9) goto L1;"},
    {"for(i=0; i<12; i=i+1){ write(g.txt, \"%g,%g\\n\", i, i*3); }", "i = 0;", "L1: i = i + 1;",
     "if(i == 6){ x = read(g.txt, 2, i); goto L2; }", "c = c + x;", "goto L1;", "L2: s = x + c;"},
    {"i = 0;", "L1: i = i + 1;",
     "if(i > 1){ for(j=0; j<5; j=j+1){ c = c + 1; if(c > 20) goto L2; } }", "goto L1;",
     "L2: s = c;"},
};

TEST(SeqPlans, GotoLoopsLeaveWhatTheStatementPathLeaves) {
    for (const Lines& data : goto_cases) {
        expect_same(data);
        expect_same(data, RunSetup{4});
        expect_same(data, RunSetup{14, 0, 0, true});
    }
}

TEST(SeqPlans, StepsGoWhereTheStatementPathGoes) {
    for (const Lines& data : goto_cases) {
        expect_same(data, RunSetup{14, 0, 40});
        expect_same(data, RunSetup{14, 0, 40, true});
    }
}

// A line too long for the read size is reported wherever a pass meets it,
// also after the statements around it were read once.
TEST(SeqPlans, ReadFailuresAreReportedEveryTime) {
    const std::string long_line = "s = s + " + std::string(60, '1') + ";";
    expect_same(
        {"i = 0;", "L1: i = i + 1;", "if(i > 3) goto L2;", "goto L1;", "L2: c = 1;", long_line},
        RunSetup{14, 40});
    expect_same({"i = 0;", "L1: i = i + 1;", "if(i < 3) goto L1;", long_line, "goto L1;"},
                RunSetup{14, 40});
}

// The plans are those of the text a run reads: a run of other data, or of the
// same data under another read size, does not reuse them.
TEST(SeqPlans, AnotherTextIsReadAnew) {
    testing::FakeHost host;
    Engine e{host};
    e.params.set_lines({"s = 0"});
    host.expression_lines = {"i = 0;", "L1: i = i + 1;", "if(i < 3) goto L1;", "s = i;"};
    e.run.run_mode = RunMode::continuous;
    EXPECT_EQ(run_seq(e), seq_done);
    EXPECT_EQ(e.params.lines()[0], "s = 3.0000E0");
    host.expression_lines = {"i = 0;", "L1: i = i + 2;", "if(i < 9) goto L1;", "s = i;"};
    e.run.run_mode = RunMode::continuous;
    EXPECT_EQ(run_seq(e), seq_done);
    EXPECT_EQ(e.params.lines()[0], "s = 1.0000E1");
    e.settings.rd_buf = 12;  // "if(i < 9) goto L1;" no longer fits
    e.run.run_mode = RunMode::continuous;
    EXPECT_TRUE(failed(run_seq(e)));
}

}  // namespace
}  // namespace qv
