// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-cli calc end to end: results, codes, options and exit status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_runner.h"

namespace qv::testing {
namespace {

using nlohmann::json;

TEST(CliCalc, PrintsOneLinePerResult) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"calc", "x = 2*SIN(0.5)"}, "9.5885E-1\n"},
        {{"calc", "r*2", "--param", "r = 4.7k"}, "9.4000E3\n"},
        {{"--param", "r = 4.7k", "calc", "r*2"}, "9.4000E3\n"},
        {{"calc", "--set", "disp_form=1", "2/3"}, "0.66666666666667\n"},
        {{"--set", "disp_form=2", "--set", "dgt_auto=0", "calc", "12345.678"}, "12,346\n"},
        {{"calc", "a = 2", "b = a*3", "a+b"}, "2.0000E0\n6.0000E0\n8.0000E0\n"},
    };
    for (const auto& c : cases) {
        const auto r = run_cli(c.args);
        EXPECT_EQ(r.status, 0) << c.args[1] << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[1];
    }
}

TEST(CliCalc, JsonTranscript) {
    const auto r = run_cli({"calc", "--json", "x = 2*SIN(0.5)"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json t = json::parse(r.out);
    EXPECT_EQ(t["results"], json::array({"9.5885E-1"}));
    EXPECT_EQ(t["codes"], json::array({0}));
    EXPECT_EQ(t["parameters"], json::array({"x = 9.5885E-1"}));
    EXPECT_EQ(t["edit_seq"], "x = 2*SIN(0.5)");
    EXPECT_EQ(t["edit_val"], "9.5885E-1");
    EXPECT_EQ(t["boxes"], json::array());
    EXPECT_EQ(t["expression_data"], json::array());
}

TEST(CliCalc, ReportedErrorsShowTheBoxAndDetail) {
    auto r = run_cli({"calc", "1/0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "[ＱＶエラーメッセージ] 計算エラー [0 DIVIDE ERROR]\n");

    r = run_cli({"--json", "calc", "2", "y+1", "3"});
    EXPECT_EQ(r.status, 1);
    const json t = json::parse(r.out);
    // The failed calculation has no result, though the result box still
    // shows the one before.
    EXPECT_EQ(t["results"], json::array({"2.0000E0", nullptr, "3.0000E0"}));
    EXPECT_EQ(t["codes"], json::array({1, -2, 1}));
    ASSERT_EQ(t["boxes"].size(), 1u);
    EXPECT_EQ(t["boxes"][0]["caption"], "ＱＶエラーメッセージ");
    EXPECT_EQ(t["boxes"][0]["text"], "パラメータの値が定義されていません");
    EXPECT_EQ(t["boxes"][0]["buttons"], "ok");
    EXPECT_EQ(t["boxes"][0]["status"], "y");
    EXPECT_EQ(t["boxes"][0]["label"], "行番号: 0");
    EXPECT_EQ(t["parameters"], json::array({"y = "}));
    EXPECT_EQ(t["status"], "");
}

// A value no display form can write is an error where it arises; one the
// integer forms cannot hold is shown in the exponent form.
TEST(CliCalc, ValuesOutOfEveryFormAreErrors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {{"calc", "1e400"},
         1,
         "[ＱＶエラーメッセージ] 計算エラー [Illegal NUMERIC DATA :  = 1e400]\n"},
        {{"calc", "x = 2", "x = PAI(1e308)", "x"},
         1,
         "2.0000E0\n[ＱＶエラーメッセージ] 数学関数エラー [FUNC No.90 -> error number = 34]\n"
         "2.0000E0\n"},
        {{"--set", "disp_form=1", "calc", "y = 1e-25"}, 0, "1.0000000000000E-25\n"},
        {{"--set", "disp_form=2", "--set", "dgt_auto=0", "calc", "1E20*1"}, 0, "1.0000E20\n"},
        {{"calc", "EXP(-1000)", "ROOTN(-8,3)"}, 0, "0.0\n-2.0000E0\n"},
    };
    for (const auto& c : cases) {
        const auto r = run_cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
    }
}

// An expression or operand that starts with "-" is an operand, not an unknown
// option, without "--"; options around it keep their meaning.
TEST(CliCalc, OperandsMayStartWithAMinus) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"calc", "-x", "--param", "x = 3"}, "-3.0000E0\n"},
        {{"--param", "x = 3", "calc", "-x"}, "-3.0000E0\n"},
        {{"calc", "a = 2", "-a", "-a*2"}, "2.0000E0\n-2.0000E0\n-4.0000E0\n"},
        {{"calc", "-SIN(0)+1", "--set", "disp_form=1"}, "1\n"},
        {{"calc", "-(1+2)*3"}, "-9.0000E0\n"},
        {{"calc", "--", "-(1+2)*3"}, "-9.0000E0\n"},
        {{"calc", "-1", "--json"}, ""},
        // A value that starts with "-" stays its option's value (as an
        // expression "-x = 1" would be refused).
        {{"calc", "--param", "-x = 1", "2"}, "2.0000E0\n"},
        {{"expand", "-a*(b-c)"}, "-a*b+a*c\n"},
        {{"subst", "--copy", "-a", "--vars", "x", "y=2*x;"}, "y=2*(-a);\n"},
    };
    for (const auto& c : cases) {
        const auto r = run_cli(c.args);
        EXPECT_NE(r.status, 2) << c.args[1] << r.err;
        if (c.args.back() == "--json") {
            EXPECT_EQ(json::parse(r.out)["results"], json::array({"-1.0000E0"}));
            continue;
        }
        EXPECT_EQ(r.out, c.out) << c.args[1];
    }
    // "-h" is still the help; an unknown option before the subcommand is still refused.
    EXPECT_EQ(run_cli({"calc", "-h"}).status, 0);
    EXPECT_EQ(run_cli({"-x", "calc", "1"}).status, 2);
}

TEST(CliCalc, BadUsageExitsWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"frobnicate", "1"},
        {"--set", "nosuch=1", "calc", "1"},
        {"--set", "digit=x", "calc", "1"},
        {"--set", "sol_siz=300", "calc", "1"},
        {"--timeout", "1", "calc", "1"},
        {"--timeout", "-1", "run", QV_FIXTURES "/for_sum.SEQ"},
        {"--answer", "maybe", "calc", "1"},
    };
    for (const auto& args : cases) {
        const auto r = run_cli(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_TRUE(r.out.empty()) << args[0];
    }
}

// --set digit takes the range of the settings dialog and of the files.
TEST(CliCalc, DigitsTakeTheOneRange) {
    for (const char* v : {"1", "17", "99", "-5"}) {
        const auto r = run_cli({"--set", std::string("digit=") + v, "calc", "2/3"});
        EXPECT_EQ(r.status, 2) << v;
        EXPECT_NE(r.err.find("digit must be from 2 to 16"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << v;
    }
    EXPECT_EQ(run_cli({"--set", "digit=2", "calc", "2/3"}).out, "6.7E-1\n");
    EXPECT_EQ(run_cli({"--set", "digit=16", "calc", "2/3"}).out, "6.6666666666667E-1\n");
}

}  // namespace
}  // namespace qv::testing
