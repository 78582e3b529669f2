// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-cli lnsolv end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "cli_runner.h"

namespace qv::testing {
namespace {

using nlohmann::json;

TEST(CliLnsolv, PrintsTheSolutionLines) {
    const auto r = run_cli({"lnsolv", "--vars", "x,y", "x+y=3;x-y=1;"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "x  =\n-4\n/\n-2\n;\ny  =\n-1\n/\n-1\n;\n");
}

TEST(CliLnsolv, JsonTranscriptKeepsTheSelectionFirst) {
    const auto r = run_cli({"--json", "lnsolv", "--vars", "y,x", "a*x+b*y=p;\nc*x+d*y=q;"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json t = json::parse(r.out);
    EXPECT_EQ(t["expression_data"],
              json::array({"a*x+b*y=p;", "c*x+d*y=q;", "x  =", "+d*p-b*q", "/", "+a*d-b*c", ";",
                           "y  =", "+a*q-c*p", "/", "+a*d-b*c", ";"}));
    EXPECT_EQ(t["candidates"], json::array({"a", "x", "b", "y", "p", "c", "d", "q"}));
    EXPECT_EQ(t["boxes"], json::array());
    EXPECT_EQ(t["parameters"].size(), 8u);
}

TEST(CliLnsolv, VariablesComeInTheOrderTheyFirstOccur) {
    // the order of --vars does not matter; the dialog lists x, y, z
    const auto r = run_cli({"--json", "lnsolv", "--vars", "z,y,x", "x+y+z=6;x-y=0;x-z=1;"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json t = json::parse(r.out);
    EXPECT_EQ(t["candidates"], json::array({"x", "y", "z"}));
    EXPECT_EQ(t["expression_data"],
              json::array({"x+y+z=6;x-y=0;x-z=1;", "x  =", "+7", "/", "+3", ";", "y  =", "+7", "/",
                           "+3", ";", "z  =", "+4", "/", "+3", ";"}));
}

TEST(CliLnsolv, MessagesAndExitStatus) {
    // the dependent-equations message is an error report
    auto r = run_cli({"--json", "lnsolv", "--vars", "x,y", "x+y=1;2*x+2*y=2;"});
    EXPECT_EQ(r.status, 1);
    json t = json::parse(r.out);
    ASSERT_EQ(t["boxes"].size(), 1u);
    EXPECT_EQ(t["boxes"][0]["caption"], "ＱＶエラーメッセージ");
    EXPECT_EQ(t["boxes"][0]["text"], "式が足りません（独立でない式があります）");
    EXPECT_EQ(t["expression_data"], json::array({"x+y=1;2*x+2*y=2;"}));

    // the count box is the command's own, and a failure too
    r = run_cli({"lnsolv", "--vars", "x,y", "x+y=3;x-y=1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "[式整理] 式と変数の個数が一致しません\n");

    r = run_cli({"lnsolv", "--vars", "x,z", "x+y=3;x-y=1;"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("z"), std::string::npos);
}

// A banded 9 x 9 with long names outgrows the first capacity: the answer to
// the enlarge question decides whether it is solved, and the exit status
// follows the solution, not the capacity message before it.
TEST(CliLnsolv, EnlargesTheBuffersAsTheAnswersSay) {
    std::string selection, vars;
    for (int i = 1; i <= 9; ++i) {
        for (int j = std::max(1, i - 2); j <= std::min(9, i + 2); ++j) {
            selection += (j > std::max(1, i - 2) ? "+a" : "a") + std::to_string(i) + "_" +
                         std::to_string(j) + std::string(360, 'z') + "*x" + std::to_string(j);
        }
        selection += "=b" + std::to_string(i) + (i < 9 ? ";\n" : ";");
        vars += (i > 1 ? ",x" : "x") + std::to_string(i);
    }
    for (const char* answer : {"ok", "cancel"}) {
        const bool ok = std::string(answer) == "ok";
        const auto r = run_cli({"--json", "--answer", answer, "--set", "pn_buf=400", "lnsolv",
                                "--vars", vars, selection});
        EXPECT_EQ(r.status, ok ? 0 : 1) << answer << r.err;
        const json t = json::parse(r.out);
        ASSERT_EQ(t["boxes"].size(), 2u) << answer;
        EXPECT_EQ(t["boxes"][0]["text"], "leng over : expand");
        EXPECT_EQ(t["boxes"][1]["text"], "バッファーを拡大して再度計算しますか？");
        EXPECT_EQ(t["boxes"][1]["answer"], answer);
        // the selection's nine lines, then five for each variable
        EXPECT_EQ(t["expression_data"].size(), ok ? 9u + 45u : 9u) << answer;
        if (ok) EXPECT_EQ(t["expression_data"][9], "x1  =");
    }
}

}  // namespace
}  // namespace qv::testing
