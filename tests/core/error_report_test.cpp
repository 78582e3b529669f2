// SPDX-License-Identifier: GPL-3.0-or-later
// report_error and the message buffer: the order of detail, label and box.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using testing::Effect;

struct ErrorReport : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};
};

TEST_F(ErrorReport, ErrorShowsDetailThenLabelThenBox) {
    e.line_no = 12;
    set_msg(e, "0 DIVIDE ERROR");
    report_error(e, report_kind_error, "計算エラー");
    ASSERT_EQ(host.effects.size(), 3u);
    EXPECT_EQ(host.effects[0].kind, Effect::Status);
    EXPECT_EQ(host.effects[0].text, "0 DIVIDE ERROR");
    EXPECT_EQ(host.effects[1].kind, Effect::Label);
    EXPECT_EQ(host.effects[1].text, "行番号: 12");
    EXPECT_EQ(host.effects[2].kind, Effect::Box);
    EXPECT_EQ(host.effects[2].text, "計算エラー");
    EXPECT_EQ(host.effects[2].caption, "ＱＶエラーメッセージ");
    EXPECT_EQ(host.effects[2].buttons, Buttons::Ok);
    EXPECT_TRUE(e.msg.empty());
}

TEST_F(ErrorReport, LabelShowsZeroBeforeAnyRun) {
    report_error(e, report_kind_error, "不正な式です");
    EXPECT_EQ(host.label, "行番号: 0");
}

TEST_F(ErrorReport, EmptyDetailLeavesTheStatusBarAlone) {
    host.status = "earlier";
    report_error(e, report_kind_error, "計算エラー");
    EXPECT_EQ(host.status, "earlier");
    ASSERT_EQ(host.boxes().size(), 1u);
}

TEST_F(ErrorReport, SecondReportInARowShowsNoDetail) {
    set_msg(e, "first detail");
    report_error(e, report_kind_error, "計算エラー");
    host.clear();
    report_error(e, report_kind_error, "計算エラー");
    ASSERT_EQ(host.effects.size(), 2u);
    EXPECT_EQ(host.effects[0].kind, Effect::Label);
}

TEST_F(ErrorReport, StatusNoticeShowsOnlyTheBox) {
    set_msg(e, "pending");
    report_error(e, report_kind_status, "正常終了");
    ASSERT_EQ(host.effects.size(), 1u);
    EXPECT_EQ(host.effects[0].caption, "ステータス");
    EXPECT_EQ(host.effects[0].text, "正常終了");
    EXPECT_TRUE(e.msg.empty());
}

TEST_F(ErrorReport, OtherKindsOnlyEmptyTheBuffer) {
    set_msg(e, "pending");
    report_error(e, 0, "ignored");
    report_error(e, 3, "ignored");
    EXPECT_TRUE(host.effects.empty());
    EXPECT_TRUE(e.msg.empty());
}

TEST_F(ErrorReport, BufferKeeps67CharactersAndNames63) {
    const std::string long_text(100, 'a');
    set_msg(e, long_text);
    EXPECT_EQ(e.msg, std::string(67, 'a'));
    set_msg_name(e, long_text);
    EXPECT_EQ(e.msg, std::string(63, 'a'));
}

TEST_F(ErrorReport, BufferNeverCutsACharacterInTwo) {
    std::string text;
    for (int i = 0; i < 70; ++i)
        text += "式";
    set_msg(e, text);
    EXPECT_EQ(e.msg.size(), 67u * 3);
    EXPECT_EQ(e.msg.substr(0, 3), "式");
}

TEST_F(ErrorReport, AllocationFailureBoxCarriesTheRoutineName) {
    EXPECT_EQ(report_alloc_failure(e, "SOLVED"), code_alloc_failure);
    ASSERT_EQ(host.effects.size(), 1u);
    EXPECT_EQ(host.effects[0].caption, "SOLVED");
    EXPECT_EQ(host.effects[0].text, "メモリーアロケーションエラー");
    EXPECT_EQ(host.effects[0].icon, Icon::Exclamation);
}

}  // namespace
}  // namespace qv
