// SPDX-License-Identifier: GPL-3.0-or-later
// A loop run compiled must give what the statement path gives: values to the
// bit, lines, messages, boxes and the texts of the two boxes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine.h"
#include "graph/plot_buffers.h"
#include "script/anlys_syn.h"
#include "script/file_table.h"
#include "script/qv_exe.h"
#include "support/fake_host.h"
#include "support/run_outcome.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

struct Outcome {
    StmtCode code{};
    std::string msg, expr, result, last_result;
    double last = 0;
    int rows = 0, names = 0;
    Lines lines;
    std::vector<std::string> effects;  // every effect, or all but the two boxes'
    std::vector<std::string> plots;
    std::vector<std::string> files;  // name and bytes of each file written
};

// A directory of its own for the files of one run, removed with it.
struct RunDir {
    std::filesystem::path path;
    RunDir() {
        static int count = 0;
        path = std::filesystem::temp_directory_path() /
               ("qv_compiled_" + std::to_string(::getpid()) + "_" + std::to_string(count++));
        std::filesystem::create_directories(path);
    }
    ~RunDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& f : std::filesystem::directory_iterator(path)) {
            std::ifstream in(f.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            out.push_back(f.path().filename().string() + ": " + bytes.str());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

struct RunSetup {
    int digit = 14;
    int after = 0;
    DispForm form = DispForm::exponent;
    int points = 100;  // grf_cnt
    int pbf = 100;     // the batch store's lines at most
    Lines params = {"s = 0", "c = 0", "u = 1"};
    int pn = 17;       // pn_buf
    std::string path;  // the data folder; "" for a folder of the run's own
};

Outcome run(const Lines& data, const RunSetup& s, bool compiled, bool last_texts) {
    testing::FakeHost host;
    host.last_texts = last_texts;
    Engine e{host};
    e.settings.digit = s.digit;
    e.settings.after = s.after;
    e.settings.disp_form = s.form;
    e.settings.grf_cnt = s.points;
    e.settings.pbf_siz = s.pbf;
    e.settings.pn_buf = s.pn;
    const RunDir dir;
    e.settings.path = s.path.empty() ? dir.path.string() : s.path;
    e.run.compiled_loops = compiled;
    e.params.set_lines(s.params);
    host.expression_lines = data;
    e.run.run_mode = RunMode::continuous;
    Outcome o;
    o.code = run_seq(e);
    o.msg = e.msg;
    o.expr = host.expr;
    o.result = host.result;
    o.last_result = e.calc.last_result;
    o.last = e.calc.last_value;
    o.rows = e.calc.row_count;
    o.names = e.calc.name_count;
    o.lines = e.params.lines();
    o.plots = testing::plot_points(e);
    o.files = dir.files();
    for (const auto& f : host.effects) {
        const bool box_text =
            f.kind == testing::Effect::ExprBox || f.kind == testing::Effect::ResultBox;
        if (last_texts && box_text) continue;
        o.effects.push_back(std::to_string(static_cast<int>(f.kind)) + ":" + f.text + "|" +
                            f.caption);
    }
    return o;
}

// The statement path against the compiled loop, with a host that keeps
// every text and with one that shows the last.
void expect_same(const Lines& data, const RunSetup& s = {}) {
    const Outcome want = run(data, s, false, false);
    for (bool last_texts : {false, true}) {
        const Outcome got = run(data, s, true, last_texts);
        const Outcome& ref = last_texts ? run(data, s, false, true) : want;
        const std::string what = data[0] + " digit " + std::to_string(s.digit) + " after " +
                                 std::to_string(s.after) + (last_texts ? " last texts" : "");
        EXPECT_EQ(got.code, ref.code) << what;
        EXPECT_EQ(got.msg, ref.msg) << what;
        EXPECT_EQ(got.expr, ref.expr) << what;
        EXPECT_EQ(got.result, ref.result) << what;
        EXPECT_EQ(got.last_result, ref.last_result) << what;
        EXPECT_EQ(std::memcmp(&got.last, &ref.last, sizeof got.last), 0)
            << what << ": " << got.last << " against " << ref.last;
        EXPECT_EQ(got.rows, ref.rows) << what;
        EXPECT_EQ(got.names, ref.names) << what;
        EXPECT_EQ(got.lines, ref.lines) << what;
        EXPECT_EQ(got.effects, ref.effects) << what;
        EXPECT_EQ(got.plots, ref.plots) << what;
        EXPECT_EQ(got.files, ref.files) << what;
    }
}

TEST(CompiledLoop, GivesWhatTheStatementPathGives) {
    const Lines cases[] = {
        // The loops of the benchmark.
        {"for(i=0; i<300; i=i+1){ s = s + SIN(i*0.001); }"},
        {"for(i=0; i<300; i=i+1){ s = s + i*i/3 - 2*i + 1; }"},
        {"for(i=0; i<300; i=i+1){ if(i%3 == 0){ c = c + 1; } }"},
        // Without a block, both if() forms, a condition of its own.
        {"for(i=0; i<50; i=i+1) s = s + i;"},
        {"for(i=0; i<50; i=i+1){ if(i > 20) c = c + i; if(i < 3) s = -s + 1; }"},
        {"for(i=0; i<50; i=i+1){ if(i != 7); c = c * 2 + 1; }"},
        {"for(i=0; i<40; i=i+1){ if(i >= 10){ c = c + 1; s = s - c/7; } u = u * 1.5; }"},
        // Functions of one and two arguments, of computed arguments, none.
        {"for(i=1; i<40; i=i+1){ s = s + POW(i, 0.5) - ROOTN(i*i, 2) + ATAN(i/(i+1)); }"},
        {"for(i=1; i<40; i=i+1){ u = POW(u, 1.01) + EXP(-i) * COS(PAI()*i); c = ABS(c - i); }"},
        {"for(i=-3; i<30; i=i+1){ s = s + LOG(i) + POW(i, 0-2); }"},
        // Calls whose value underflows to zero or below the normal range
        // (the library says ERANGE, and that is no error); values taken as
        // they stand or computed, of more digits than are kept.
        {"for(i=0; i<12; i=i+1){ s = s + EXP(-i*65) + POW(10, -i*30); c = 0.98765432109876543; "
         "u = u + (c - 0.98765432109877)*1E20 + (0.12345678901234567 + 0); }"},
        // Conditions of two lone operands: names and literals of more digits
        // than are kept, a bound that moves, a bound without a value.
        {"for(i=0; i<u; i=i+1){ u = u + 0.4; if(s < u) s = s + 1.23456789; if(u == 7.4) c = c + "
         "1; }"},
        {"for(i=0; i<30; i=i+1){ u = u*1.00001; if(u >= 1.00010004) c = c + 1; if(-c != -3) s = "
         "s + 1; }"},
        {"for(i=0; i<q; i=i+1){ c = c + 1; }"},
        // Signs before names, brackets and calls.
        {"for(i=-9; i<40; i=i+1){ s = s + EXP(-i*1E-2) - 2*(-i) + -(i+c)/7; c = -SQRT(i); }"},
        // Plans that give up half way: a division by zero, a domain error,
        // a name without a value, in the body, in a block, in the change, in
        // the end condition.
        {"for(i=5; i>-5; i=i-1){ s = s + 1/i; }"},
        {"for(i=0; i<20; i=i+1){ if(i > 10){ c = c + 1; s = s + 1/(i-15); } }"},
        {"for(i=0; i<20; i=i+1){ s = s + SQRT(10-i); }"},
        {"for(i=0; i<20; i=i+1){ if(i == 12){ s = s + q; } c = c + 1; }"},
        {"for(i=1; i<20; i=i+10/(5-i)){ c = c + 1; }"},
        {"for(i=0; i<10/(7-i); i=i+1){ c = c + 1; }"},
        // The variable through zero, negative steps, a stuck loop.
        {"for(i=-3; i<4; i=i+1){ c = c + i*i; }"},
        {"for(i=3; i>-3; i=i-0.5){ s = s + i; }"},
        {"for(i=99990; i<100010; i=i+1){ c = c + 1; }"},
        {"for(i=99999999999990; c<30; i=i+1){ c = c + 1; }"},
        {"for(j=0; j<3; j=j+1){ for(i=2E14; c<9; i=i-1){ c = c + 1; } }"},
        {"for(i=0; c<5; i=i+0){ c = c + 1; }"},
        {"for(i=1; i<100; i=i*1.5){ c = c + 1; }"},
        // Integer counters stepped without their steps' code: across 2^45,
        // just below 10^14, stepped by a constant first or past 2^31, falling
        // through zero to negatives.
        {"for(i=35184372088820; i<35184372088845; i=i+1){ c = c + i%7; }"},
        {"for(i=99999999999980; i<99999999999999; i=i+1){ c = c + 1; }"},
        {"for(i=-5; i<6; i=1+i){ c = c + i%3; s = s + (-i)%(-4); }"},
        {"for(i=0; i<2E10; i=i+3000000000){ c = c + 1; }"},
        {"for(i=7; i>-9; i=i-2){ s = s + i%(-3) - (-i)%4; u = -i*0 + u; }"},
        // Sums of integers past 10^14 and up to 2^53, many at a tie of the
        // kept digits; remainders of integers past 2^31.
        {"for(i=0; i<40; i=i+1){ s = 123456789012300 + i*5; u = u + 999999999999995 - i*50; }"},
        {"for(i=0; i<30; i=i+1){ s = 9007199254740000 - i*45 + 1; c = (s + i) % 3000000007; }"},
        // The body moves the variable; an endless loop left by a condition.
        {"for(i=0; i<100; i=i+1){ i = i + 2; c = c + 1; }"},
        {"for(i=0; ; i=i+1){ c = c + 1; if(c > 30) goto out; }", "out: s = c;"},
        // if() blocks the compiled loop hands over: other statements inside,
        // blocks inside blocks.
        {"for(i=0; i<30; i=i+1){ if(i == 12){ write(\"x\") } c = c + 1; }"},
        {"for(i=0; i<30; i=i+1){ if(i > 3){ if(i < 9){ c = c + 1; } s = s + 1; } }"},
        {"for(i=0; i<30; i=i+1){ if(i > 25){ c = c + 1; } s = s + i; }"},
        // A value that rounds past the largest double at the digits (at i = 3
        // with five digits, at once with three).
        {"for(i=0; i<5; i=i+1){ s = 1.7976e308 + i*2e303; }"},
        // plot() of plain sides, of sides that give up, of several kinds, with
        // colours and axes, inside a block, past the room for points, through
        // zero (a point has no negative zero).
        {"for(i=0; i<60; i=i+1){ s = s + i/7; plot(i, s); }"},
        {"for(i=-5; i<6; i=i+1){ plot(i, 1/i); c = c + 1; }"},
        {"for(i=0; i<30; i=i+1){ plot(i*0.5, SIN(i), 2); plot(-i, -i*i, 3, 1); }"},
        {"for(i=0; i<30; i=i+1){ if(i > 10){ plot(i, s); } s = s - i; }"},
        {"for(i=0; i<130; i=i+1){ plot(i, u); u = u*1.1; }"},
        {"for(i=-3; i<3; i=i+1){ s = i*0; plot(s, -s); plot(-0.5+i*0.5, s); }"},
        {"for(i=0; i<5; i=i+1){ plot(i, q); }"},
        // write() of values, of none, of values that give up, to two files,
        // in a block, with precisions; a zero has no sign.
        {"for(i=0; i<40; i=i+1){ s = s + i/3; write(w.txt, \"%g %.3g\\n\", i, s); }"},
        {"for(i=0; i<5; i=i+1){ write(w.txt, \"line\\n\"); }"},
        {"for(i=-4; i<5; i=i+1){ write(w.txt, \"%g\\n\", 10/i); c = c + 1; }"},
        {"for(i=0; i<9; i=i+1){ write(a.txt, \"%g,\", i); write(b.txt, \"%.12g\", -i*0, u); }"},
        {"for(i=0; i<9; i=i+1){ if(i > 4){ write(w.txt, \"%g\", i); } }"},
        {"for(i=0; i<9; i=i+1){ write(w.txt, \"%g %g\", POW(i, 2), q); }"},
        // Indexed names: elements filled and read, a sign before one, an
        // element read and written in one statement, indices that are not
        // integers, negative or past five digits, an element never written,
        // two in one expression, nested and two-dimensional names.
        {"for(i=0; i<30; i=i+1){ a[i] = i*2; }", "for(i=0; i<30; i=i+1){ s = s + a[i]; }"},
        {"for(i=0; i<20; i=i+1){ a[i] = i; c = -a[i] + 1; }"},
        {"a[0] = 1; for(i=1; i<20; i=i+1){ a[i] = a[i-1]*1.5; }"},
        {"for(i=0; i<20; i=i+1){ a[i*0.5] = i; s = s + a[-i/3]; }"},
        {"for(i=99990; i<100020; i=i+3){ a[i] = i; }",
         "for(i=99990; i<100020; i=i+1){ s = s + a[i]; "
         "}"},
        {"for(i=0; i<10; i=i+1){ a[i] = i; }", "for(i=0; i<12; i=i+1){ s = s + a[i]; }"},
        {"for(i=0; i<10; i=i+1){ a[i] = i; }", "for(i=1; i<10; i=i+1){ s = s + a[i] * a[i-1]; }"},
        {"for(i=0; i<5; i=i+1){ b[i] = 4-i; a[b[i]] = i; m[i][1] = i; }"},
        {"for(i=0; i<10; i=i+1){ a[i%3] = a[i%3] + i; if(a[i%3] > 5) c = c + 1; }"},
        // Elements filled rising, falling and with gaps, read in the next
        // loop in another order, coming back to elements read or written
        // before, and far apart.
        {"for(i=0; i>-40; i=i-1){ a[i] = i*3; }", "for(i=-45; i<5; i=i+1){ s = s + a[i]; }"},
        {"for(i=0; i<60; i=i+7){ a[i] = i; }", "for(i=60; i>-1; i=i-1){ s = s + a[i]; }"},
        {"for(i=0; i<50; i=i+1){ a[i] = i; }", "for(i=0; i<300; i=i+1){ s = s + a[(i*37)%50]; }"},
        {"for(i=0; i<400; i=i+1){ a[i%70] = a[i%70] + i; }",
         "for(i=0; i<140; i=i+1){ s = s + "
         "a[i%70]; }"},
        {"for(i=0; i<30; i=i+1){ a[i*i*i*1000] = i; b[i] = a[i*i*i*1000] + 1; }",
         "for(i=29; "
         "i>-1; i=i-1){ s = s + b[i]; }"},
        {"for(i=0; i<30; i=i+1){ a[i] = i; b[i] = i*i; }",
         "for(i=0; i<30; i=i+1){ c = c + b[i]; "
         "s = s - a[29-i]; }"},
        // An index that is one name: a name the body stores, one without a
        // value, one with a sign.
        {"for(i=0; i<9; i=i+1){ j = i*2 - 5; a[j] = i; s = s + a[j]; c = c + a[-j]; }"},
        {"for(i=0; i<6; i=i+1){ a[i] = i; s = s + a[q]; }"},
        {"for(i=0; i<6; i=i+1){ a[i] = i; c = c + a[-i]; }"},
        // An element written between the loops by a statement, and one
        // written with a sign on its index.
        {"for(i=0; i<20; i=i+1){ a[i] = i; }", "a[7] = -5; a[-0] = 100;",
         "for(i=0; i<20; i=i+1){ s = s + a[i]; }"},
        // Loops around loops, and a stop() inside.
        {"for(j=0; j<4; j=j+1){ for(i=0; i<5; i=i+1){ s = s + i*j; } }"},
        {"for(i=0; i<30; i=i+1){ c = c + 1; if(c == 9){ stop(1, \"at %c%\") } }"},
        // Loops inside loops that run compiled from the second run on: three
        // deep, without a block, through zero, failing inside at some outer
        // pass, stuck at five digits, left by a goto to the outer body.
        {"for(j=0; j<4; j=j+1){ for(i=0; i<5; i=i+1){ for(k=0; k<3; k=k+1){ s = s + i*j - k; } "
         "} }"},
        {"for(j=0; j<5; j=j+1){ for(i=0; i<j; i=i+1) s = s + i; c = c - j; }"},
        {"for(j=0; j<3; j=j+1){ for(i=-2; i<3; i=i+1){ c = c + i*j; } }"},
        {"for(j=0; j<6; j=j+1){ for(i=-2; i<3; i=i+1){ s = s + (j-3)/i; } c = c + 1; }"},
        {"for(j=0; j<5; j=j+1){ for(i=j; i<j+4; i=i+1){ if(i == 7){ c = c + 1/(i-7); } s = s + "
         "i; } }"},
        {"for(j=0; j<3; j=j+1){ for(i=99990; i<100010; i=i+1){ c = c + 1; } }"},
        {"for(j=0; j<5; j=j+1){ for(i=0; ; i=i+1){ c = c + 1; if(i > j) goto out; } out: s = s + "
         "c; }"},
        // Loops inside loops whose outer passes run compiled too: inner
        // bodies with if(), plot(), write() and stop() (also in a block),
        // three deep with work at every level, an inner loop without an
        // initial condition or change, one whose start, end test or change
        // fails at some outer pass, one that moves the outer variable, one
        // stuck at five digits from the second outer pass on.
        {"for(j=0; j<4; j=j+1){ for(i=0; i<5; i=i+1){ if(i > j){ c = c + 1; } plot(i, j*i); } }"},
        {"for(j=0; j<4; j=j+1){ for(i=0; i<5; i=i+1){ write(w.txt, \"%g %g\\n\", i, j/3); } }"},
        {"for(j=0; j<4; j=j+1){ for(i=0; i<5; i=i+1){ c = c + 1; if(c == 13) stop(1, \"at %c%\"); "
         "} }"},
        {"for(j=0; j<4; j=j+1){ for(i=0; i<5; i=i+1){ c = c + 1; if(c == 13){ stop(0, \"end\") } "
         "} }"},
        {"for(a=0; a<3; a=a+1){ c = c + a; for(b=0; b<4; b=b+1){ u = u*1.01; for(d=0; d<5; "
         "d=d+1){ s = s + a*b - d/7; } c = c - b; } }"},
        {"for(j=0; j<3; j=j+1){ i = j; for(; i<4; ){ s = s + i; i = i + 1; } }"},
        {"for(j=0; j<5; j=j+1){ for(i=1/(j-3); i<3; i=i+1){ c = c + 1; } s = s + j; }"},
        {"for(j=0; j<5; j=j+1){ for(i=0; i<1/(j-2); i=i+1){ c = c + 1; } s = s + j; }"},
        {"for(j=0; j<5; j=j+1){ for(i=0; i<5+1/(i-3); i=i+1){ c = c + 1; } s = s + j; }"},
        {"for(j=0; j<5; j=j+1){ for(i=0; i<5; i=i+1+0/(i-j-2)){ c = c + 1; } s = s + j; }"},
        {"for(j=0; j<12; j=j+1){ for(i=0; i<3; i=i+1){ j = j + 1; } c = c + j; }"},
        {"for(j=0; j<3; j=j+1){ for(i=99995-j*5; i<100010; i=i+1){ c = c + 1; } }"},
        {"for(j=0; j<4; j=j+1){ for(i=-1; i<=1; i=i+1){ s = s + i*j; } }"},
        // An if() of stop() or goto without a block.
        {"for(i=0; i<30; i=i+1){ c = c + 1; if(c == 9) stop(1, \"at %c%\"); }"},
        {"for(i=0; i<30; i=i+1){ c = c + 1; if(c == 12) stop(0, \"end\"); }"},
        {"for(i=0; i<30; i=i+1){ c = c + i; if(c > 100) goto L; }", "L: s = c;"},
        // sigma(): alone, in a loop, a summand that fails half way, one that
        // assigns, a falling fractional step, an end false at once, a step
        // without its sign, a summand with an if(), signs and functions.
        {"t = sigma(k, k=1, k<=50, +1, k*k);"},
        {"for(i=0; i<10; i=i+1){ t = sigma(k, k=1, k<=i, +1, k*i); s = s + t; }"},
        {"t = sigma(k, k=-3, k<=3, +1, 1/k);", "s = k;"},
        {"t = sigma(k, k=1, k<=10, +1, u = u*1.5);"},
        {"t = sigma(k, k=10, k>0, -0.5, SQRT(k));"},
        {"t = sigma(k, k=5, k<3, +1, k);"},
        {"t = sigma(k, k=1, k<3, 1, k);"},
        {"t = sigma(k, k=1, k<=20, +1, if(k > 10) k*2);"},
        {"for(i=1; i<4; i=i+1){ s = sigma(k, k=0, k<30, +1, -k*EXP(-k/i) + s); }"},
        // sigma() inside loops whose passes run compiled: two and three deep,
        // a summand with an if() or that fails at some outer pass, an end
        // test that fails at first or half way, a start that fails, a sum
        // too large for its text, a falling step, an end false at once.
        {"for(j=0; j<3; j=j+1){ for(i=0; i<4; i=i+1){ t = sigma(k, k=1, k<=i+j, +1, k*i - j); s "
         "= s + t; } }"},
        {"for(i=0; i<8; i=i+1){ t = sigma(k, k=1, k<=9, +1, if(k > i) k*2); c = c + t; }"},
        {"for(i=0; i<8; i=i+1){ t = sigma(k, k=1, k<=9, +1, 1/(k-i)); c = c + 1; }"},
        {"for(i=0; i<8; i=i+1){ t = sigma(k, k=1, k<=1/(i-4), +1, k); c = c + t; }"},
        {"for(i=0; i<8; i=i+1){ t = sigma(k, k=1, k<=5+1/(k-i), +1, k); c = c + t; }"},
        {"for(i=0; i<8; i=i+1){ t = sigma(k, k=1/(i-5), k<=3, +1, k); c = c + t; }"},
        {"for(i=0; i<8; i=i+1){ t = sigma(k, k=1, k<=3, +1, 1E306*POW(10, i)); c = c + 1; }"},
        {"for(i=0; i<6; i=i+1){ t = sigma(k, k=i, k>0, -0.5, SQRT(k)); u = sigma(m, m=5, m<i, +1, "
         "m); }"},
        // Statements the passes run in place on the statement path, the rest
        // of the pass compiled: read() of a file the run wrote (into a name,
        // an element, the loop's variable), past its last line, of a field
        // that is no number, of the grid that holds nothing; ln_solv() solved
        // and unsolvable; nroot(); a for() and a sigma() under an if() block,
        // also failing inside; a sigma() whose variable is an element; a goto
        // out of a block that holds one; a block inside a block; plot() and
        // stop() without a block; one inside a loop inside the loop.
        {"for(i=0; i<12; i=i+1){ write(d.txt, \"%g,%g\\n\", i, i*i/7); }",
         "for(i=0; i<12; i=i+1){ x = read(d.txt, 2, i); s = s + x; c = c + i; }"},
        {"for(i=0; i<12; i=i+1){ write(d.txt, \"%g,%g\\n\", i, i*i/7); }",
         "for(i=0; i<20; i=i+1){ c = c + 1; x = read(d.txt, 2, i); s = s + x; }"},
        {"for(i=0; i<12; i=i+1){ write(d.txt, \"%g,%g\\n\", i, i*3); }",
         "for(i=0; i<12; i=i+1){ a[i] = read(d.txt, 2, i); b[i] = a[i] - 1; s = s + b[i]; }"},
        {"for(i=0; i<12; i=i+1){ write(d.txt, \"%g,%g\\n\", i, i+1); }",
         "for(i=0; i<11; i=i+1){ c = c + 1; i = read(d.txt, 2, i); s = s + i; }"},
        {"for(i=0; i<5; i=i+1){ write(d.txt, \"%g,abc\\n\", i); }",
         "for(i=0; i<5; i=i+1){ c = c + 1; x = read(d.txt, 2, i); }"},
        {"for(i=0; i<5; i=i+1){ c = c + 1; x = read(1, i); }"},
        {"for(i=0; i<4; i=i+1){ ln_solv(x,y){ x + y = 3; x - y = 1; } c = c + i; }"},
        {"for(i=0; i<4; i=i+1){ c = c + i; ln_solv(x,y){ x + y = 3; 2*x + 2*y = 6; } }"},
        {"for(i=0; i<6; i=i+1){ if(i > 2){ ln_solv(x,y){ x + y = 3; x - y = 1; } } c = c + i; }"},
        {"for(i=0; i<6; i=i+1){ nroot(2, z){ 1; -3; 2; } c = c + i; }"},
        {"for(i=0; i<6; i=i+1){ c = c + 1; if(c > 3){ nroot(0, z){ 1; } } }"},
        {"for(i=0; i<20; i=i+1){ if(i%3 == 0){ for(j=0; j<i; j=j+1){ s = s + j; } c = c + 1; } u = "
         "u + i; }"},
        {"for(i=0; i<20; i=i+1){ if(i > 4){ t = sigma(k, k=1, k<=i, +1, k*k); s = s + t; } }"},
        {"for(i=0; i<20; i=i+1){ if(i > 4){ for(j=0; j<3; j=j+1){ s = s + 1/(i-9); } } c = c + "
         "1; }"},
        {"for(i=0; i<20; i=i+1){ if(i > 4){ t = sigma(k, k=1, k<=3, +1, k/(i-8)); } c = c + 1; }"},
        {"for(i=0; i<6; i=i+1){ a[i] = sigma(b[0], b[0]=1, b[0]<=i, +1, b[0]*i); s = s + a[i]; "
         "}"},
        {"for(i=0; i<12; i=i+1){ write(d.txt, \"%g,%g\\n\", i, i*3); }",
         "for(i=0; i<30; i=i+1){ if(i == 7){ x = read(d.txt, 2, 3); goto out; } c = c + 1; }",
         "out: s = x + c;"},
        {"for(i=0; i<30; i=i+1){ if(i > 2){ for(j=0; j<5; j=j+1){ c = c + 1; if(c > 20) goto out; "
         "} } }",
         "out: s = c;"},
        {"for(i=0; i<30; i=i+1){ if(i > 10) plot(i, s); s = s - i; }"},
        {"for(i=0; i<9; i=i+1){ c = c + 1; stop(0, \"go on\"); s = s + c; }"},
        {"for(i=0; i<12; i=i+1){ write(d.txt, \"%g,%g\\n\", i, i*2); }",
         "for(j=0; j<4; j=j+1){ for(i=0; i<5; i=i+1){ x = read(d.txt, 2, i+j); s = s + x; } c = c "
         "+ j; }"},
        // The same inside a loop inside the loop: a read() past the last line
        // at some outer pass, a goto out of a block that holds one, a for()
        // under an if() block failing inside.
        {"for(i=0; i<12; i=i+1){ write(d.txt, \"%g,%g\\n\", i, i*2); }",
         "for(j=0; j<4; j=j+1){ for(i=0; i<5; i=i+1){ x = read(d.txt, 2, i+j*3); s = s + x; } c = "
         "c + j; }"},
        {"for(i=0; i<12; i=i+1){ write(d.txt, \"%g,%g\\n\", i, i*2); }",
         "for(j=0; j<4; j=j+1){ for(i=0; i<5; i=i+1){ if(i+j > 5){ x = read(d.txt, 2, i); goto "
         "out; } c = c + 1; } }",
         "out: s = x + c;"},
        {"for(j=0; j<5; j=j+1){ for(i=0; i<4; i=i+1){ if(i == 2){ for(k=0; k<2; k=k+1){ s = s + "
         "1/(j-3); } } c = c + 1; } }"},
    };
    for (const Lines& data : cases) {
        for (const RunSetup& s :
             {RunSetup{14, 0, DispForm::exponent}, RunSetup{5, 0, DispForm::exponent},
              RunSetup{3, 1, DispForm::exponent}, RunSetup{14, 0, DispForm::integer},
              RunSetup{14, 0, DispForm::delimited}, RunSetup{4, 0, DispForm::integer},
              RunSetup{6, 1, DispForm::delimited}})
            expect_same(data, s);
    }
}

// Names of several indices, several indexed names in one expression (read
// as a link's text too: s+a[i] of s+a[i]+b[i]), and sigma() stored into an
// element or summing elements, inside loops: element lines made inside the
// loop, indices that are not integers, negative, past five digits, past 18
// digits (with room for such a name), that fail or name no value, names
// too long for pn_buf, and the counts of the index the statement path
// computes last.
TEST(CompiledLoop, IndexedShapesGiveWhatTheStatementPathGives) {
    struct Case {
        Lines data;
        int pn = 17;
    };
    const Case cases[] = {
        // A matrix filled and summed, rising and falling, with three indices.
        {{"for(i=0; i<6; i=i+1){ for(j=0; j<7; j=j+1){ m[i][j] = i*10 + j; } }",
          "for(i=5; i>-1; i=i-1){ for(j=6; j>-1; j=j-1){ s = s + m[i][j]*m[j%6][i]; } }"}},
        {{"for(i=0; i<30; i=i+1){ m[i%4][i%5] = m[i%4][i%5] + i; c = c - m[i%4][(i+1)%5]; }"}},
        {{"for(i=0; i<3; i=i+1){ for(j=0; j<2; j=j+1){ for(k=0; k<2; k=k+1){ q[i][j][k] = i*j-k; "
          "s = s + q[i][j][k]; } } }"}},
        // Indices not integers, negative, past five digits, across zero.
        {{"for(i=-4; i<5; i=i+1){ m[i*0.5][-i/3] = i; s = s + m[i*0.5][-i/3]; }"}},
        {{"for(i=99995; i<100005; i=i+1){ m[i][i-99999] = i; s = s + m[i][-i]; }"}},
        {{"for(i=0; i<6; i=i+1){ m[i*1E9][i] = i; s = s + m[i*1E9][i]; }"}, 40},
        // Past 18 digits: names the element index does not take.
        {{"for(i=0; i<6; i=i+1){ a[i*3E18] = i; s = s + a[i*3E18] + m[1][i*1E18]; }"}, 60},
        // An index that fails, that names no value, an element without one,
        // a name too long once resolved.
        {{"for(i=0; i<8; i=i+1){ m[i][1] = i; s = s + m[i][1/(i-5)]; }"}},
        {{"for(i=0; i<8; i=i+1){ m[i][1] = i; if(i == 5) s = s + m[i][q]; }"}},
        {{"for(i=0; i<8; i=i+1){ m[i][1] = i; s = s + m[i][2]; }"}},
        {{"for(i=0; i<8; i=i+1){ mm[i][i*1111] = i; }"}},
        // Fibonacci, a dot product, a sum over a link's text, a function of
        // two elements, a sign before one.
        {{"a[0] = 0; a[1] = 1;", "for(i=2; i<60; i=i+1){ a[i] = a[i-1] + a[i-2]; }"}},
        {{"for(i=0; i<40; i=i+1){ a[i] = i; b[i] = 2*i + 1; }",
          "for(i=0; i<40; i=i+1){ s = s + a[i]*b[i]; c = s + a[i] + b[i]; }"}},
        {{"for(i=0; i<20; i=i+1){ a[i] = i; b[i] = i/4; }",
          "for(i=1; i<20; i=i+1){ s = s + POW(a[i], b[i]) - -a[i-1]*b[i]; u = -a[i] + b[i-1]; }"}},
        {{"for(i=0; i<20; i=i+1){ a[i] = i; }", "for(i=0; i<20; i=i+1){ s = s + a[i]*a[i]; }"}},
        // sigma() stored into an element or a matrix's, of elements, its
        // name's index moved by the summand, an index that fails.
        {{"for(i=0; i<9; i=i+1){ a[i] = i; }",
          "for(i=0; i<9; i=i+1){ b[i] = sigma(k, k=0, k<=i, +1, a[k]*a[k]); s = s + b[i]; }"}},
        {{"for(i=0; i<4; i=i+1){ for(j=0; j<3; j=j+1){ m[i][j] = sigma(k, k=0, k<j, +1, i*k); } "
          "}"}},
        {{"n = 1;", "for(i=0; i<5; i=i+1){ p[n] = sigma(k, k=1, k<=3, +1, n = n + k); }"}},
        {{"for(i=0; i<8; i=i+1){ b[1/(i-4)] = sigma(k, k=1, k<=3, +1, k); }"}},
        {{"for(i=0; i<6; i=i+1){ a[i] = i; }",
          "for(i=0; i<6; i=i+1){ t = sigma(k, k=0, k<6, +1, a[k]*a[5-k]); s = s + t; }"}},
        // An inner loop or a sigma() whose initial condition stores into an
        // element.
        {{"for(j=0; j<3; j=j+1){ for(a[j]=0; c<2; c=c+1){ s = s + 1; } c = 0; }"}},
        {{"for(j=0; j<3; j=j+1){ t = sigma(k, a[j]=1, k<3, +1, k); }"}},
        // A summand whose index is computed: the sum is of the summand's
        // values, not of its index's.
        {{"for(i=0; i<6; i=i+1){ a[i] = i; }", "t = sigma(k, k=0, k<6, +1, k*a[5-k]);"}},
    };
    for (const Case& c : cases) {
        for (const RunSetup& s :
             {RunSetup{14, 0, DispForm::exponent}, RunSetup{5, 0, DispForm::exponent},
              RunSetup{3, 1, DispForm::exponent}, RunSetup{14, 1, DispForm::integer},
              RunSetup{6, 0, DispForm::delimited}}) {
            RunSetup with = s;
            with.pn = c.pn;
            expect_same(c.data, with);
        }
    }
}

// A run that ends right after an indexed statement (a write() to a device
// that takes nothing fails once its buffer fills) leaves the counts of the
// index the statement path computed last: that of the name it reads last,
// a[...] of a[...] + b[i]*2 (its rows run from the last).
TEST(CompiledLoop, TheCountsAreThoseOfTheIndexReadLast) {
    const Lines cases[] = {
        {"for(i=0; i<3000; i=i+1){ a[i] = i; b[i] = i; }",
         "for(i=0; i<3000; i=i+1){ c = a[(i+1)%3000] + b[i]*2; write(full, \"xxxxxxxxxxxx\"); }"},
        {"for(i=0; i<3000; i=i+1){ a[i] = i; b[i] = i; }",
         "for(i=0; i<3000; i=i+1){ c = POW(b[i], 1) * a[i*2%3000]; write(full, \"xxxxxxxxxxxx\"); "
         "}"},
        {"for(i=0; i<3000; i=i+1){ m[i%3][i%7] = i; }",
         "for(i=0; i<3000; i=i+1){ m[i%3][(i+1)%7] = m[(i+2)%3][i%7]; write(full, "
         "\"xxxxxxxxxxxx\"); "
         "}"},
    };
    for (const Lines& data : cases) {
        RunSetup s;
        s.path = "/dev";
        s.pn = 40;
        const Outcome want = run(data, s, false, true);
        EXPECT_EQ(want.code, stmt_for_failed) << data[1];
        EXPECT_NE(std::find_if(want.effects.begin(), want.effects.end(),
                               [](const std::string& f) {
                                   return f.find("CANNOT WRITE FILE") != std::string::npos;
                               }),
                  want.effects.end())
            << data[1];
        expect_same(data, s);
    }
}

// The passes' shortcuts against the statement path where they could go
// wrong: an end test of a stepped counter against a literal, a condition with
// a literal side, and a calculation of one operation on a held value and a
// literal, each with negative operands, zeros, literals of more digits than
// are kept, values near 2^53, 2^45 and 10^14, values that are not integers,
// and sides that give up.
TEST(CompiledLoop, ShortcutsGiveWhatTheStatementPathGives) {
    const Lines cases[] = {
        // The counter against a literal: of more digits than are kept, on
        // the left, not an integer, reached exactly, passed through zero,
        // falling, near 2^45, one that rounds past the largest double at
        // few digits, and a counter the body moves off the integers.
        {"for(i=0; i<10.000000000000001; i=i+1){ c = c + 1; }"},
        {"for(i=0; i<=9.9999999999999999; i=i+1){ c = c + 1; }"},
        {"for(i=0; 7 > i; i=i+1){ c = c + i; }"},
        {"for(i=0; i<=4.5; i=i+1){ c = c + 1; }"},
        {"for(i=-5; i!=5; i=i+2){ c = c + 1; }"},
        {"for(i=10; i>=-3; i=i-1){ s = s + i; }"},
        {"for(i=-3; -1 >= i; i=i+1){ s = s + i; }"},
        {"for(i=35184372088828; i<35184372088836; i=i+1){ c = c + 1; }"},
        {"for(i=0; i<1.7976E308; i=i+1){ c = c + 1; if(c > 5) goto out; }", "out: s = c;"},
        {"for(i=0; i<6; i=i+1){ i = i + 0.5; c = c + 1; }"},
        {"for(i=0; i==0; i=i+1){ c = c + 1; }"},
        // A literal side: on either side, of more digits than are kept, one
        // that rounds past the largest double at few digits, beside a side
        // that divides by zero, reads an element or a name without a value.
        {"for(i=-6; i<7; i=i+1){ if(i%3 == 0){ c = c + 1; } if(0 == i%4){ s = s + i; } }"},
        {"for(i=0; i<9; i=i+1){ if(i*0.5 == 2.50000000000001){ c = c + 1; } if(i/3 < "
         "1.33333333333334){ s = s + 1; } }"},
        {"for(i=0; i<6; i=i+1){ if(s < 1.7976E308){ c = c + 1; } s = s + 1; }"},
        {"for(i=0; i<8; i=i+1){ if(2 < 10/(i-4)){ c = c + 1; } }"},
        {"for(i=0; i<6; i=i+1){ a[i] = i; if(2 < a[i]){ c = c + a[i]; } if(a[i] >= 3){ s = s + 1; "
         "} }"},
        {"for(i=0; i<5; i=i+1){ if(i > 2){ s = s + 1; } if(q*2 > 1){ c = c + 1; } }"},
        // One operation: remainders of negative operands and of a held value
        // with a sign, a literal first, sums and products near 2^53 and
        // 10^14, zeros of either sign, values that are not integers, a
        // division by zero, a product past the largest double, a name
        // without a value.
        {"for(i=-4; i<5; i=i+1){ s = i % -3; c = -i % 3; u = 7 - i; }"},
        {"for(i=0; i<5; i=i+1){ s = 9007199254740990 + i; c = 99999999999998 + i; u = i * "
         "33333333333333; }"},
        {"for(i=-2; i<3; i=i+1){ s = -i * 0; c = 0 / i; u = i * 0.1; }"},
        {"for(i=0; i<5; i=i+1){ c = c + 0.3; s = s - 1.00000000000001; }"},
        {"for(i=3; i>-3; i=i-1){ s = 6 / i; }"},
        {"for(i=0; i<4; i=i+1){ u = u * 1E200; }"},
        {"for(i=0; i<5; i=i+1){ c = c + 1; if(i == 3) s = q + 1; }"},
    };
    for (const Lines& data : cases) {
        for (const RunSetup& s :
             {RunSetup{14, 0, DispForm::exponent}, RunSetup{5, 0, DispForm::exponent},
              RunSetup{3, 1, DispForm::exponent}, RunSetup{14, 0, DispForm::integer},
              RunSetup{6, 1, DispForm::delimited}})
            expect_same(data, s);
    }
}

// Element lines the user wrote: in the exponent form or not, with a unit, an
// expression, no value, blanks in the name, an index not in its shortest
// text, twice, and a name that only looks like an element.
TEST(CompiledLoop, ElementLinesOfTheAreaGiveWhatTheStatementPathGives) {
    const Lines params = {"s = 0",     "c = 0",        "a[0] = 2.5", "a[1] = 3k", "a[2] = 1+1",
                          "a[3] =",    "a[ 4 ] = 7",   "a[05] = 9",  "a[6] = 1",  "a[6] = 2",
                          "a[-1] = 4", "a[7] = 1.0E2", "a[7]x = 3",  "a[8] = x",  "a[9] = -0.0"};
    const Lines cases[] = {
        {"for(i=-1; i<10; i=i+1){ s = s + a[i]; }"},
        {"for(i=9; i>-2; i=i-1){ s = s + a[i]; }"},
        {"for(i=-1; i<10; i=i+1){ a[i] = a[i] * 2; }"},
        {"for(i=0; i<10; i=i+1){ a[i] = i; }", "for(i=0; i<10; i=i+1){ s = s + a[i]; }"},
        {"for(i=0; i<12; i=i+1){ c = c + 1; a[i+3] = c; }"},
        {"for(i=0; i<10; i=i+1){ t = sigma(k, k=1, k<=4, +1, k*a[i]); s = s + t; }"},
    };
    for (const Lines& data : cases) {
        for (int after : {0, 1}) {
            RunSetup s;
            s.after = after;
            s.params = params;
            expect_same(data, s);
        }
    }
    // The same for a matrix's lines, rows whose index is not in its shortest
    // text among them (names of their own).
    const Lines matrix = {"s = 0",         "c = 0",         "m[0][0] = 1",  "m[0][1] = 2k",
                          "m[1][0] = 1+1", "m[1][1] =",     "m[01][1] = 5", "m[1][01] = 6",
                          "m[2][0] = 3",   "m[2][0] = 4",   "m[-1][2] = 7", "m[2][1] = x",
                          "m[2][-0] = 8",  "m[ 2 ][2] = 9", "a[1] = 1",     "a[2] = 2"};
    const Lines matrix_cases[] = {
        {"for(i=-1; i<3; i=i+1){ for(j=0; j<3; j=j+1){ s = s + m[i][j]; } }"},
        {"for(i=2; i>-2; i=i-1){ for(j=2; j>-1; j=j-1){ m[i][j] = m[i][j] + i*j; } }"},
        {"for(i=0; i<3; i=i+1){ for(j=0; j<3; j=j+1){ m[i][j] = i - j; } }",
         "for(i=0; i<3; i=i+1){ c = c + m[a[1]][i] * m[i][a[2]]; }"},
        {"for(i=0; i<9; i=i+1){ m[i%3][i/3] = i; }"},
    };
    for (const Lines& data : matrix_cases) {
        for (int after : {0, 1}) {
            RunSetup s;
            s.after = after;
            s.params = matrix;
            expect_same(data, s);
        }
    }
}

// The batch store's size limit met in the middle of a loop that fills
// elements, in the first loop or the one after, and a loop that stays
// within it.
TEST(CompiledLoop, TheBatchStoreLimitIsMetWhereTheStatementPathMeetsIt) {
    const Lines cases[] = {
        {"for(i=0; i<40; i=i+1){ a[i] = i*2; }"},
        {"for(i=0; i<10; i=i+1){ a[i] = i; }", "for(i=0; i<40; i=i+1){ b[i] = a[i%10]; }"},
        {"for(i=0; i<40; i=i+1){ a[i%5] = i; c = c + a[i%5]; }"},
        {"for(i=0; i<40; i=i+1){ s = s + a[i]; }"},
        // Rows of a matrix, elements stored by a sigma(), several indexed
        // names in one statement.
        {"for(i=0; i<8; i=i+1){ for(j=0; j<6; j=j+1){ m[i][j] = i*j; } }"},
        {"for(i=0; i<40; i=i+1){ b[i] = sigma(k, k=0, k<3, +1, k*i); }"},
        {"a[0] = 1; a[1] = 1;", "for(i=2; i<40; i=i+1){ a[i] = a[i-1] + a[i-2]; }"},
        {"for(i=0; i<10; i=i+1){ a[i] = i; }",
         "for(i=0; i<40; i=i+1){ b[i] = a[i%10]*a[(i+1)%10]; }"},
    };
    for (const Lines& data : cases) {
        for (int pbf : {20, 27, 100}) {
            RunSetup s;
            s.after = 1;
            s.pbf = pbf;
            expect_same(data, s);
        }
    }
}

// The shapes that run compiled write their parameters' lines when someone
// looks (here: at the end), not on every pass as the statement path does:
// the area's change count stays far below the number of passes. A loop
// inside a loop, two or three deep, runs inside the outer pass: the lines of
// all levels are written once, not once an outer pass.
TEST(CompiledLoop, TheLinesAreWrittenOnceNotEveryPass) {
    struct Shape {
        Lines data;
        uint64_t most;     // changes of the area at most, for 2,000 passes
        std::string want;  // the last line
    };
    const Shape shapes[] = {
        {{"i = 0;", "L1: s = s + i*2;", "i = i + 1;", "if(i >= 2000) goto L2;", "goto L1;",
          "L2: t = s;"},
         200,
         "t = 3.9980000000000E6"},
        {{"i = 0;", "L1: s = s + i*2;", "i = i + 1;", "if(i < 2000){ goto L1; }", "t = s;"},
         200,
         "t = 3.9980000000000E6"},
        {{"i = 0;", "L1: s = s + i;", "if(i % 3 == 0){ c = c + 1; u = u + i; }", "i = i + 1;",
          "if(i < 2000) goto L1;", "t = c + u;"},
         200,
         "t = 6.6700000000000E5"},
        {{"for(i=0; i<2000; i=i+1){ c = c + 1; if(c == 5000) stop(1, \"at %c%\"); }", "t = c;"},
         200,
         "t = 2.0000000000000E3"},
        {{"for(i=0; i<2000; i=i+1){ c = c + 1; if(c == 5000) goto L2; }", "L2: t = c;"},
         200,
         "t = 2.0000000000000E3"},
        {{"for(i=0; i<200; i=i+1){ for(j=0; j<10; j=j+1){ s = s + i*j; } }", "t = s;"},
         40,
         "t = 8.9550000000000E5"},
        {{"for(i=0; i<20; i=i+1){ for(j=0; j<10; j=j+1){ for(k=0; k<10; k=k+1){ s = s + i*j - "
          "k; } } }",
          "t = s;"},
         40,
         "t = 7.6500000000000E4"},
        {{"t = sigma(k, k=1, k<=2000, +1, k*k);"}, 200, "t = 2.6686670000000E9"},
        {{"for(i=0; i<20; i=i+1){ t = sigma(k, k=1, k<=100, +1, k*i); s = s + t; }", "t = s;"},
         40,
         "t = 9.5950000000000E5"},
        // Indexed names: a matrix filled and summed, Fibonacci, a dot
        // product, sigma() into elements and over them (the sums as python3
        // makes them in integers).
        {{"for(i=0; i<40; i=i+1){ for(j=0; j<50; j=j+1){ m[i][j] = i*j + 1; } }",
          "for(i=0; i<40; i=i+1){ for(j=0; j<50; j=j+1){ s = s + m[i][j]; } }", "t = s;"},
         40,
         "t = 9.5750000000000E5"},
        {{"a[0] = 0;", "a[1] = 1;", "for(i=2; i<2000; i=i+1){ a[i] = (a[i-1] + a[i-2]) % 1000; }",
          "t = a[1999];"},
         40,
         "t = 5.0100000000000E2"},
        {{"for(i=0; i<2000; i=i+1){ a[i] = i; b[i] = 2*i + 1; }",
          "for(i=0; i<2000; i=i+1){ s = s + a[i]*b[i]; }", "t = s;"},
         40,
         "t = 5.3313330000000E9"},
        {{"for(i=0; i<2000; i=i+1){ b[i] = sigma(k, k=0, k<i%5, +1, k); }",
          "for(i=0; i<20; i=i+1){ t = sigma(k, k=0, k<100, +1, b[k]*b[k+1]); s = s + t; }",
          "t = s;"},
         40,
         "t = 8.4000000000000E3"},
    };
    for (const Shape& sh : shapes) {
        testing::FakeHost host;
        host.last_texts = true;
        host.keep_effects = false;
        Engine e{host};
        e.settings.digit = 14;
        e.params.set_lines({"s = 0", "c = 0", "u = 0"});
        host.expression_lines = sh.data;
        const uint64_t before = e.params.changes();
        e.run.run_mode = RunMode::continuous;
        EXPECT_EQ(run_seq(e), seq_done) << sh.data[0];
        EXPECT_EQ(e.params.lines().back(), sh.want) << sh.data[0];
        EXPECT_LT(e.params.changes() - before, sh.most) << sh.data[0];
    }
}

// A loop kept from one run to the next (its statements' plans are those of
// the same text) is compiled again when a setting its tables depend on
// changed: the second run refuses the long sum as the statement path does.
// A loop kept from one run to the next meets its literals at the digits of
// each run: one that rounds past the largest double at three digits is
// refused there as the statement path refuses it.
TEST(CompiledLoop, AKeptLoopFollowsTheDigits) {
    const Lines shapes[] = {
        {"for(i=0; i<1.7976E308; i=i+1){ c = c + 1; if(c > 5) goto out; }", "out: s = c;"},
        {"for(i=0; i<6; i=i+1){ if(s < 1.7976E308){ c = c + 1; } s = s + 1; }"},
        {"for(i=0; i<6; i=i+1){ if(1.7976E308 > s){ c = c + 1; } s = s + 1; }"},
    };
    for (const Lines& data : shapes) {
        std::vector<testing::RunOutcome> outcomes;
        for (bool compiled : {false, true}) {
            testing::FakeHost host;
            host.last_texts = true;
            Engine e{host};
            e.run.compiled_loops = compiled;
            e.params.set_lines({"s = 0", "c = 0"});
            host.expression_lines = data;
            testing::RunOutcome o;
            for (int digit : {14, 3, 14}) {
                e.settings.digit = digit;
                e.run.run_mode = RunMode::continuous;
                o.codes.push_back(run_seq(e));
                testing::note_state(e, host, o);
            }
            outcomes.push_back(o);
        }
        EXPECT_EQ(outcomes[1].codes, outcomes[0].codes) << data[0];
        EXPECT_EQ(outcomes[1].state, outcomes[0].state) << data[0];
        EXPECT_TRUE(failed(outcomes[0].codes[1])) << data[0];
    }
}

TEST(CompiledLoop, AKeptLoopFollowsTheTableSize) {
    std::string sum = "s = s + i*j";
    for (int k = 0; k < 24; ++k)
        sum += " + 1";
    const Lines shapes[] = {
        {"for(i=0; i<3; i=i+1){ for(j=0; j<4; j=j+1){ " + sum + "; } }"},
        {"i = 0;", "L1: " + sum + ";", "i = i + 1;", "if(i < 5) goto L1;"},
        {"for(i=0; i<3; i=i+1){ t = sigma(j, j=0, j<4, +1, " + sum.substr(4) + "); }"},
    };
    for (const Lines& data : shapes) {
        std::vector<testing::RunOutcome> outcomes;
        for (bool compiled : {false, true}) {
            testing::FakeHost host;
            host.last_texts = true;
            Engine e{host};
            e.settings.digit = 14;
            e.run.compiled_loops = compiled;
            e.params.set_lines({"s = 0"});
            host.expression_lines = data;
            testing::RunOutcome o;
            for (int size : {128, 128, 20}) {
                e.settings.sol_siz = size;
                e.run.run_mode = RunMode::continuous;
                o.codes.push_back(run_seq(e));
                testing::note_state(e, host, o);
            }
            outcomes.push_back(o);
        }
        EXPECT_EQ(outcomes[1].codes, outcomes[0].codes) << data[0];
        EXPECT_EQ(outcomes[1].state, outcomes[0].state) << data[0];
        EXPECT_TRUE(failed(outcomes[0].codes.back())) << data[0];
    }
}

// plot() points are added to the buffers in batches: many batches, kinds
// fed by several statements in turn, a kind that fills in the middle of a
// batch, and a pass that hands over with points not yet added.
TEST(CompiledLoop, PlotBatchesGiveWhatTheStatementPathGives) {
    const Lines cases[] = {
        {"for(i=0; i<1200; i=i+1){ plot(i, SIN(i*0.01)); }"},
        {"for(i=0; i<900; i=i+1){ s = s + i; plot(i, s); plot(i*2, s, 3, 1); plot(-i, c); c = c - "
         "1; }"},
        {"for(i=0; i<600; i=i+1){ if(i%7 == 0){ plot(i, c, 4); } plot(i, s); s = s + 1/(i-450); "
         "c = c + 1; }"},
        {"for(i=0; i<700; i=i+1){ plot(i, u); if(i == 300){ write(\"x\") } u = u + 0.5; }"},
    };
    for (const Lines& data : cases)
        for (const RunSetup& s :
             {RunSetup{14, 0, DispForm::exponent, 1000}, RunSetup{5, 1, DispForm::delimited, 1000}})
            expect_same(data, s);
}

// A host that asks for the window's view at every plot() and looks at the
// buffers when the pass after it begins: a frame sees every point made
// before it.
class ViewingHost : public testing::FakeHost {
  public:
    Engine* engine = nullptr;
    int plotted = 0;              // plot() texts shown
    std::vector<int> seen, want;  // the buffers' points at each pass's start, and those made

    void set_expr_box(const std::string& t) override {
        FakeHost::set_expr_box(t);
        if (t.find("plot(") != std::string::npos) {
            ++plotted;
            engine->params.want_view();
        } else if (t.find("s = s + i") != std::string::npos && plotted > 0) {
            const PlotLock held = lock_plots(*engine);
            seen.push_back(plot_buffers(*engine).plt_dcnt[0]);
            want.push_back(plotted);
        }
    }
};

TEST(CompiledLoop, AViewFrameSeesEveryPointMadeBeforeIt) {
    ViewingHost host;
    Engine e{host};
    host.engine = &e;
    e.settings.grf_cnt = 2000;
    e.params.set_lines({"s = 0"});
    host.expression_lines = {"for(i=0; i<1000; i=i+1){ s = s + i; plot(i, s); }"};
    e.run.run_mode = RunMode::continuous;
    ASSERT_EQ(run_seq(e), seq_done);
    ASSERT_EQ(host.seen.size(), 999u);
    EXPECT_EQ(host.seen, host.want);
    EXPECT_EQ(plot_buffers(e).plt_dcnt[0], 1000);
}

// A host that, when a statement's text is shown for the nth time, turns the
// descriptor of the run's write() stream of a file into one that refuses
// writes (the file stays as far as it was written out).
class RefusingHost : public testing::FakeHost {
  public:
    Engine* engine = nullptr;
    std::string file, stmt;
    int at = 0;

    void set_expr_box(const std::string& t) override {
        FakeHost::set_expr_box(t);
        if (t != stmt || --at != 0) return;
        FileEntry* f = find_file(*engine, file_write, entry_name(*engine, file));
        ASSERT_TRUE(f && f->file);
        const int ro = ::open((engine->settings.path + "/" + file).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(ro, 0);
        ASSERT_GE(::dup2(ro, ::fileno(f->file.get())), 0);
        ::close(ro);
    }
};

struct FailingWrite {
    Lines data;
    std::string path;  // the data folder; "" for a folder of the run's own
    std::string stmt;  // RefusingHost's statement as shown ("" for none) and when
    int at = 0;
};

// Both routes of a case run in one folder, emptied before each, so that
// the messages that name a file name it alike.
testing::RunOutcome run_failing(const FailingWrite& w, bool compiled, const RunDir& dir) {
    for (const auto& f : std::filesystem::directory_iterator(dir.path))
        std::filesystem::remove(f.path());
    RefusingHost host;
    Engine e{host};
    host.engine = &e;
    host.file = "w.txt";
    host.stmt = w.stmt;
    host.at = w.at;
    e.settings.digit = 14;
    e.settings.path = w.path.empty() ? dir.path.string() : w.path;
    e.run.compiled_loops = compiled;
    e.run.seq_plans = compiled;
    e.params.set_lines({"s = 0", "c = 0"});
    host.expression_lines = w.data;
    e.run.run_mode = RunMode::continuous;
    testing::RunOutcome o;
    o.codes.push_back(run_seq(e));
    testing::note_state(e, host, o);
    for (const std::string& f : dir.files())
        o.state.push_back("file " + f);
    return o;
}

// A write() that fails inside the compiled passes ends the run exactly as on
// the statement path: code, message, boxes with the status they came with,
// line, parameters and what reached the file.
TEST(CompiledLoop, AWriteThatFailsEndsTheRunAsTheStatementPathDoes) {
    const std::string loop =
        "for(i=0; i<3000; i=i+1){ s = s + i; write(w.txt, \"%g %.3g\\n\", i, s); }";
    const FailingWrite cases[] = {
        // A device that takes nothing: the write that fills the buffer fails.
        {{"for(i=0; i<3000; i=i+1){ s = s + i; write(full, \"%g %.3g\\n\", i, s); }", "c = 1;"},
         "/dev",
         "",
         0},
        {{"for(i=0; i<3000; i=i+1){ write(full, \"%.20g\", i); c = c + 1; }"}, "/dev", "", 0},
        // A stream whose descriptor stops taking writes after some passes,
        // from the second pass and within the compiled ones.
        {{loop, "c = 1;"}, "", " write(w.txt, \"%g %.3g\\n\", i, s)", 2},
        {{loop, "c = 1;"}, "", " write(w.txt, \"%g %.3g\\n\", i, s)", 700},
        // The same inside a loop inside a loop, two and three deep, within
        // the compiled outer passes.
        {{"for(j=0; j<30; j=j+1){ for(i=0; i<100; i=i+1){ s = s + i; write(w.txt, \"%g %.3g\\n\", "
          "i, s); } c = c + 1; }",
          "c = 1;"},
         "",
         " write(w.txt, \"%g %.3g\\n\", i, s)",
         700},
        {{"for(k=0; k<9; k=k+1){ for(j=0; j<9; j=j+1){ for(i=0; i<9; i=i+1){ write(w.txt, "
          "\"%g\", i); } } }"},
         "",
         " write(w.txt, \"%g\", i)",
         400},
        {{"for(j=0; j<30; j=j+1){ for(i=0; i<100; i=i+1){ write(full, \"%.20g\", i); } }"},
         "/dev",
         "",
         0},
        {{"for(i=0; i<900; i=i+1){ if(i > 3){ c = c + 1; } write(w.txt, \"line %g\\n\", c); }"},
         "",
         " write(w.txt, \"line %g\\n\", c)",
         333},
    };
    for (const FailingWrite& w : cases) {
        const RunDir dir;
        const testing::RunOutcome want = run_failing(w, false, dir);
        const testing::RunOutcome got = run_failing(w, true, dir);
        ASSERT_EQ(want.codes, got.codes) << w.data[0];
        EXPECT_EQ(want.codes[0], stmt_for_failed) << w.data[0];
        EXPECT_EQ(want.state, got.state) << w.data[0];
        // The run did fail at a write.
        EXPECT_NE(std::find_if(want.state.begin(), want.state.end(),
                               [](const std::string& l) {
                                   return l.find("CANNOT WRITE FILE") != std::string::npos;
                               }),
                  want.state.end())
            << w.data[0];
    }
}

// Random loops of assignments and if()s over a few names, with values that
// pass through zero and divisions and roots that fail now and then.
TEST(CompiledLoop, RandomLoopsGiveWhatTheStatementPathGives) {
    std::mt19937 rng(17);
    auto pick = [&](std::initializer_list<const char*> xs) {
        return std::string(xs.begin()[rng() % xs.size()]);
    };
    auto operand = [&] { return pick({"i", "s", "c", "u", "-c", "2", "0.5", "3", "1.0E-3", "7"}); };
    auto expr = [&] {
        std::string t = operand();
        const int n = static_cast<int>(rng() % 4);
        for (int k = 0; k < n; ++k) {
            const std::string op = pick({"+", "-", "*", "/", "%"});
            if (rng() % 5 == 0) {
                t += op + pick({"SIN(", "SQRT(", "LOG("}) + operand() + ")";
            } else {
                t += op + operand();
            }
        }
        return t;
    };
    auto assign = [&] { return pick({"s", "c", "u"}) + " = " + expr() + ";"; };
    auto cond = [&] { return expr() + pick({" == ", " != ", " < ", " >= "}) + expr(); };
    for (int round = 0; round < 150; ++round) {
        std::string body;
        const int n = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k) {
            switch (rng() % 3) {
                case 0:
                    body += " " + assign();
                    break;
                case 1:
                    body += " if(" + cond() + ") " + assign();
                    break;
                default:
                    body += " if(" + cond() + "){ " + assign() + " " + assign() + " }";
                    break;
            }
        }
        // Headers that end: a step towards the bound.
        const std::string head = pick({
            "for(i=-4; i<20; i=i+1)",
            "for(i=0.5; i<9; i=i+0.25)",
            "for(i=3; i>-20; i=i-1)",
            "for(i=1; i<100; i=i*2)",
            "for(i=-4; i!=9; i=i+0.5)",
        });
        const Lines data{head + "{" + body + " }"};
        expect_same(data, RunSetup{static_cast<int>(rng() % 3) == 0 ? 4 : 14, 0,
                                   static_cast<DispForm>(rng() % 3)});
    }
}

// Random loops whose bodies mix compiled statements with statements the
// passes run in place on the statement path: for() and sigma() under if()
// blocks, blocks inside blocks, nroot(), a goto out of a block; some of them
// fail now and then (a division by zero, a root of a negative value).
TEST(CompiledLoop, RandomLoopsWithStatementsRunInPlaceGiveWhatTheStatementPathGives) {
    std::mt19937 rng(29);
    auto pick = [&](std::initializer_list<const char*> xs) {
        return std::string(xs.begin()[rng() % xs.size()]);
    };
    auto operand = [&] { return pick({"i", "s", "c", "u", "-c", "2", "0.5", "3", "7"}); };
    auto expr = [&] {
        std::string t = operand();
        const int n = static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k)
            t += pick({"+", "-", "*", "/"}) +
                 (rng() % 6 == 0 ? "SQRT(" + operand() + ")" : operand());
        return t;
    };
    auto assign = [&] { return pick({"s", "c", "u"}) + " = " + expr() + ";"; };
    auto cond = [&] { return expr() + pick({" == ", " != ", " < ", " >= "}) + expr(); };
    for (int round = 0; round < 120; ++round) {
        std::string body;
        const int n = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k) {
            switch (rng() % 7) {
                case 0:
                    body += " " + assign();
                    break;
                case 1:
                    body += " if(" + cond() + "){ for(j=0; j<3; j=j+1){ " + assign() + " } " +
                            assign() + " }";
                    break;
                case 2:
                    body += " if(" + cond() + "){ t = sigma(k, k=1, k<=3, +1, " + expr() +
                            "); s = s + t; }";
                    break;
                case 3:
                    body += " if(" + cond() + "){ if(" + cond() + "){ " + assign() + " } " +
                            assign() + " }";
                    break;
                case 4:
                    body += " nroot(2, z){ 1; -3; 2; } " + assign();
                    break;
                case 5:
                    body += " if(" + cond() + "){ " + assign() + " goto out; }";
                    break;
                default:
                    body += " if(" + cond() + ") " + assign();
                    break;
            }
        }
        const std::string head = pick({
            "for(i=-4; i<12; i=i+1)",
            "for(i=0.5; i<6; i=i+0.25)",
            "for(i=3; i>-9; i=i-1)",
        });
        const Lines data{head + "{" + body + " }", "out: u = u + 1;"};
        expect_same(data, RunSetup{static_cast<int>(rng() % 3) == 0 ? 4 : 14,
                                   static_cast<int>(rng() % 2), static_cast<DispForm>(rng() % 3)});
    }
}

// A host that edits the parameter area as the window would, from another
// place than the run, when a statement's text is shown for the nth time:
// here while a statement the passes run in place on the statement path
// runs. The passes go on with the edited value where the statement path
// reads it.
class EditingHost : public testing::FakeHost {
  public:
    Engine* engine = nullptr;
    std::string stmt, name, line;
    int at = 0;

    void set_expr_box(const std::string& t) override {
        FakeHost::set_expr_box(t);
        if (t != stmt || --at != 0) return;
        engine->params.write([&](ParamTable& table) {
            const int i = table.find(name);
            if (i >= 0) table.replace(static_cast<size_t>(i), line);
        });
    }
};

TEST(CompiledLoop, AnEditWhileAStatementRunsInPlaceIsReadWhereTheStatementPathReadsIt) {
    const Lines data = {"for(i=0; i<12; i=i+1){ write(d.txt, \"%g,%g\\n\", i, i*3); }",
                        "for(i=0; i<12; i=i+1){ s = s + u; x = read(d.txt, 2, i); c = c + x*u; }"};
    for (int at : {1, 5, 12}) {
        std::vector<Lines> lines;
        for (bool compiled : {false, true}) {
            EditingHost host;
            Engine e{host};
            host.engine = &e;
            host.stmt = " x = read(d.txt, 2, i)";
            host.name = "u";
            host.line = "u = 1.0E2";
            host.at = at;
            const RunDir dir;
            e.settings.digit = 14;
            e.settings.path = dir.path.string();
            e.run.compiled_loops = compiled;
            e.params.set_lines({"s = 0", "c = 0", "u = 1"});
            host.expression_lines = data;
            e.run.run_mode = RunMode::continuous;
            EXPECT_EQ(run_seq(e), seq_done) << at;
            lines.push_back(e.params.lines());
        }
        EXPECT_EQ(lines[1], lines[0]) << "edit at pass " << at;
    }
}

// Random loops over arrays and a matrix: elements read and stored with
// indices that are not integers, negative, computed from what the loop
// stores, several in one expression, in conditions and sigma() summands.
TEST(CompiledLoop, RandomIndexedLoopsGiveWhatTheStatementPathGives) {
    std::mt19937 rng(29);
    auto pick = [&](std::initializer_list<const char*> xs) {
        return std::string(xs.begin()[rng() % xs.size()]);
    };
    auto index = [&] { return pick({"i", "i-1", "i%3", "-i", "i*0.5", "c%4", "2", "i+1"}); };
    auto element = [&] {
        switch (rng() % 3) {
            case 0:
                return "a[" + index() + "]";
            case 1:
                return "b[" + index() + "]";
            default:
                return "m[" + index() + "][" + index() + "]";
        }
    };
    auto operand = [&] {
        return rng() % 2 ? element() : pick({"i", "s", "c", "2", "0.5", "(-c)"});
    };
    auto expr = [&] {
        std::string t = operand();
        const int n = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k)
            t += pick({"+", "-", "*", "/"}) + operand();
        return t;
    };
    auto stored = [&] { return rng() % 3 ? element() : pick({"s", "c"}); };
    int ended = 0;
    for (int round = 0; round < 80; ++round) {
        std::string body;
        const int n = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k) {
            switch (rng() % 4) {
                case 0:
                case 1:
                    body += " " + stored() + " = " + expr() + ";";
                    break;
                case 2:
                    body += " if(" + operand() + " < " + operand() + ") " + stored() + " = " +
                            expr() + ";";
                    break;
                default:
                    body += " " + stored() + " = sigma(k, k=0, k<3, +1, " + expr() + ");";
                    break;
            }
        }
        const Lines data{
            "for(i=-12; i<14; i=i+1){ a[i] = i; b[i] = 1 - i; for(j=-12; j<14; "
            "j=j+1){ m[i][j] = i - j/2; } }",
            "for(i=0; i<12; i=i+1){" + body + " }"};
        RunSetup setup{static_cast<int>(rng() % 3) == 0 ? 4 : 14, static_cast<int>(rng() % 2),
                       static_cast<DispForm>(rng() % 3)};
        setup.pbf = 1000;
        setup.pn = 40;
        expect_same(data, setup);
        ended += run(data, setup, true, true).code == seq_done;
    }
    // Most of them run to their end (the others fail where both routes fail).
    EXPECT_GT(ended, 40);
}

}  // namespace
}  // namespace qv
