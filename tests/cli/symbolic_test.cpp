// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-cli expand, forming and subst end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli_runner.h"

namespace qv::testing {
namespace {

using nlohmann::json;

TEST(CliSymbolic, ExpandPrintsTheSeq) {
    auto r = run_cli({"expand", "(a+b)*(a-b)"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "+a*a-b*b\n");

    r = run_cli({"--json", "expand", "(x+1)*(x+2)"});
    ASSERT_EQ(r.status, 0) << r.err;
    json t = json::parse(r.out);
    EXPECT_EQ(t["results"], json::array({"+x*x+3*x+2"}));
    EXPECT_EQ(t["boxes"], json::array());

    r = run_cli({"expand", "--json", "1/0"});
    EXPECT_EQ(r.status, 1);
    t = json::parse(r.out);
    EXPECT_EQ(t["results"], json::array({nullptr}));
    ASSERT_EQ(t["boxes"].size(), 1u);
    EXPECT_EQ(t["boxes"][0]["text"], "0 DIVIDE ERROR : expand");
}

// The result of (x+y+z+1)**20 written as a product is longer than 64 KiB; the
// command line has no fixed buffer for it.
TEST(CliSymbolic, ExpandHasNoFixedBuffer) {
    std::string power = "(x+y+z+1)";
    for (int i = 1; i < 20; ++i)
        power += "*(x+y+z+1)";
    const auto r = run_cli({"--json", "expand", power});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const json t = json::parse(r.out);
    EXPECT_EQ(t["boxes"], json::array());
    const std::string seq = t["results"][0];
    EXPECT_GT(seq.size(), 64u * 1024u);
    // C(23, 3) monomials of degree up to 20 in three names; the constant is 1
    EXPECT_EQ(std::count(seq.begin(), seq.end(), '+') + std::count(seq.begin(), seq.end(), '-'),
              1771);
    EXPECT_EQ(seq.substr(0, 14), "+x*x*x*x*x*x*x");
    EXPECT_EQ(seq.substr(seq.size() - 2), "+1");
}

TEST(CliSymbolic, FormingAppendsTheNormalForms) {
    const auto r = run_cli({"--json", "forming", "--vars", "x", "y = 2*x+a;\nx = a/(b-1)+2;"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json t = json::parse(r.out);
    EXPECT_EQ(t["expression_data"], json::array({"y = 2*x+a;", "x = a/(b-1)+2;", "-2*x", " = ",
                                                 "-y+a;", "+x*b-x", " = ", "+a+2*b-2;"}));
    EXPECT_EQ(t["candidates"], json::array({"y", "x", "a", "b"}));
    EXPECT_EQ(t["boxes"], json::array());

    const auto plain = run_cli({"forming", "--vars", "x", "x/a = y/b;"});
    EXPECT_EQ(plain.out, "+x*b\n = \n+y*a;\n");
}

TEST(CliSymbolic, FormingRetriesAsTheAnswersSay) {
    for (const char* answer : {"ok", "cancel"}) {
        const auto r = run_cli({"--json", "--answer", answer, "forming", "--vars", "x",
                                "(a+b+c)*(a+b+c)*(a+b+c)*(a+b+c)*(a+b+c)*(a+b+c) = x;"});
        // Refusing the retry leaves the equation unformed: a failure.
        EXPECT_EQ(r.status, std::string(answer) == "ok" ? 0 : 1) << r.err;
        const json t = json::parse(r.out);
        ASSERT_EQ(t["boxes"].size(), 1u) << answer;
        EXPECT_EQ(t["boxes"][0]["text"], "バッファーを拡大して再度計算しますか？");
        EXPECT_EQ(t["boxes"][0]["caption"], "式整理");
        EXPECT_EQ(t["boxes"][0]["buttons"], "okcancel");
        EXPECT_EQ(t["boxes"][0]["answer"], answer);
        EXPECT_EQ(t["expression_data"].size(), std::string(answer) == "ok" ? 4u : 1u);
    }
}

// A failure a command shows in its own box is a failure of the command line,
// as one reported through the error reporter is.
TEST(CliSymbolic, FailuresShownInBoxesExitWithOne) {
    struct Case {
        std::vector<std::string> args;
        const char* caption;
        const char* text;
    } cases[] = {
        {{"lnsolv", "--vars", "x,y", "x+y=3;x-y=1"}, "式整理", "式と変数の個数が一致しません"},
        {{"lnsolv", "--vars", "x,y", "x+y=3;x-y;"}, "式整理", "等式ではありません"},
        {{"forming", "--vars", "x", "x/a = y/b"}, "式整理", "式が完結していません"},
        {{"forming", "--vars", "x", "x/a + y/b;"}, "式整理", "等式ではありません"},
        {{"--answer", "cancel", "forming", "--vars", "x",
          "(a+b+c)*(a+b+c)*(a+b+c)*(a+b+c)*(a+b+c)*(a+b+c) = x;"},
         "式整理",
         "バッファーを拡大して再度計算しますか？"},
        {{"subst", "--copy", "a+b", "y=2*x;"}, "式代入", "代入する変数がありません"},
        {{"subst", "--copy", "a+", "--vars", "x", "y=x;"}, "式コピー", "不正な式です"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = run_cli(args);
        EXPECT_EQ(r.status, 1) << c.text << r.err;
        const json t = json::parse(r.out, nullptr, false);
        ASSERT_FALSE(t.is_discarded()) << c.text;
        ASSERT_GE(t["boxes"].size(), 1u) << c.text;
        EXPECT_EQ(t["boxes"][0]["caption"], c.caption);
        EXPECT_EQ(t["boxes"][0]["text"], c.text);
    }
    // The same commands without a failure exit with 0.
    EXPECT_EQ(run_cli({"lnsolv", "--vars", "x,y", "x+y=3;x-y=1;"}).status, 0);
    EXPECT_EQ(run_cli({"forming", "--vars", "x", "x/a = y/b;"}).status, 0);
    EXPECT_EQ(run_cli({"subst", "--copy", "a+b", "--vars", "x", "y=2*x;"}).status, 0);
}

TEST(CliSymbolic, VarsMustBeOfferedNames) {
    const auto r = run_cli({"forming", "--vars", "x,q", "x/a = y/b;"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("q"), std::string::npos);
}

TEST(CliSymbolic, SubstUsesTheCopiedExpression) {
    auto r = run_cli({"--json", "subst", "--copy", "a+b", "--vars", "x", "y=2*x+x;"});
    ASSERT_EQ(r.status, 0) << r.err;
    json t = json::parse(r.out);
    EXPECT_EQ(t["expression_data"], json::array({"y=2*x+x;", "y=2*(a+b)+a+b;"}));
    EXPECT_EQ(t["candidates"], json::array({"y", "x"}));

    r = run_cli({"--json", "subst", "--copy", "a+", "--vars", "x", "y=x;"});
    EXPECT_EQ(r.status, 1);
    t = json::parse(r.out);
    ASSERT_EQ(t["boxes"].size(), 1u);
    EXPECT_EQ(t["boxes"][0]["caption"], "式コピー");
    EXPECT_EQ(t["boxes"][0]["text"], "不正な式です");
    EXPECT_EQ(t["expression_data"], json::array({"y=x;"}));
}

}  // namespace
}  // namespace qv::testing
