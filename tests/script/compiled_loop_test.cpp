// SPDX-License-Identifier: GPL-3.0-or-later
// A loop run compiled must give what the statement path gives: values to the
// bit, lines, messages, boxes and the texts of the two boxes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine.h"
#include "script/qv_exe.h"
#include "support/fake_host.h"
#include "support/run_outcome.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

struct Outcome {
    int code = 0;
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
    int form = 0;
    int pbf = 100;  // the batch store's lines at most
    Lines params = {"s = 0", "c = 0", "u = 1"};
};

Outcome run(const Lines& data, const RunSetup& s, bool compiled, bool last_texts) {
    testing::FakeHost host;
    host.last_texts = last_texts;
    Engine e{host};
    e.settings.digit = s.digit;
    e.settings.after = s.after;
    e.settings.disp_form = s.form;
    e.settings.pbf_siz = s.pbf;
    const RunDir dir;
    e.settings.path = dir.path.string();
    e.run.compiled_loops = compiled;
    e.params.set_lines(s.params);
    host.expression_lines = data;
    e.run.run_mode = run_continuous;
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
        {"for(i=1; i<100; i=i*1.5){ c = c + 1; }"},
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
    };
    for (const Lines& data : cases) {
        for (const RunSetup& s :
             {RunSetup{14, 0, 0}, RunSetup{5, 0, 0}, RunSetup{3, 1, 0}, RunSetup{14, 0, 1},
              RunSetup{14, 0, 2}, RunSetup{4, 0, 1}, RunSetup{6, 1, 2}})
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
    };
    for (const Lines& data : cases) {
        for (int after : {0, 1}) {
            RunSetup s;
            s.after = after;
            s.params = params;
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
                                   static_cast<int>(rng() % 3)});
    }
}

}  // namespace
}  // namespace qv
