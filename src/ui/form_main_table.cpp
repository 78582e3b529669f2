// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's command table: every command's menu item, toolbar button,
// popup item, key, hint, handler and run lock, each declared once. A command
// without a handler is shown disabled until the window that serves it exists.
#include <array>

#include "ui/form_main.h"

namespace qv {

namespace {

enum Menu : int { File1, Edit1, Calc1, N3, Data1_bar, Option1, Help1_bar };

constexpr std::array<MenuDef, 7> menus{{
    {"File1", "ファイル(&F)", true},
    {"Edit1", "編集(&E)", true},
    {"Calc1", "計算(&C)", false},
    {"N3", "グラフ(&G)", true},
    {},  // データ
    {"Option1", "オプション(&O)", false},
    {},  // ヘルプ
}};

constexpr unsigned seq_popup = 1;   // PopupMenu1, the expression data's
constexpr unsigned para_popup = 2;  // PopupMenu2, the parameter area's

using F = TForm_Main;
using Def = CommandDef<TForm_Main>;

// Slots order each menu, the toolbar and each popup; a new ten starts a group.
// Items of the File menu and the graph commands are locked with their menu, so
// that their keys (F1, F2, Ins) are off during a run as well.
constexpr Def table[] = {
    {cmd::Read_Seq,
     {"Read_Seq", "式データ読込(&O)...", File1, 10, "F1"},
     {"TB_open", "open", "式データ読込(F1)", 10},
     {},
     &F::Read_SeqClick,
     lock_all},
    {cmd::Read_Para,
     {"Read_Para", "パラメータ読込(&P)...", File1, 11},
     {"TB_open_para", "open_para", "パラメータ読込", 11},
     {},
     &F::Read_ParaClick,
     lock_all},
    {cmd::Rd_Exe,
     {"Rd_Exe", "読込・実行(&R)...", File1, 12},
     {"TB_open_exe", "open_exe", "式データ読込・実行", 12},
     {},
     &F::Rd_ExeClick,
     lock_all},
    {cmd::Save_ovr,
     {"Save_ovr", "上書き保存(&S)", File1, 20},
     {"TB_ovwrt", "ovwrt", "上書き保存", 13},
     {},
     &F::Save_ovrClick,
     lock_none},
    {cmd::Save_Seq,
     {"Save_Seq", "式データ保存(&A)...", File1, 21, "F2"},
     {"TB_save", "save", "式データ保存(F2)", 14},
     {},
     &F::Save_SeqClick,
     lock_all},
    {cmd::Save_Para,
     {"Save_Para", "パラメータ保存(&M)...", File1, 22},
     {"TB_save_para", "save_para", "パラメータ保存", 15},
     {},
     &F::Save_ParaClick,
     lock_all},
    {cmd::PrintSet,
     {"PrintSet", "プリンタ設定(&U)...", File1, 30},
     {},
     {},
     &F::PrintSetClick,
     lock_all},
    {cmd::Print1,
     {"Print1", "印刷(&L)...", File1, 31},
     {"TB_print", "print", "印刷", 16},
     {},
     &F::Print1Click,
     lock_all},
    {cmd::Exit1,
     {"Exit1", "終了(&X)", File1, 40},
     {"TB_exit", "exit", "終了", 63},
     {},
     &F::Exit1Click,
     lock_all},

    // The edit actions: the popups show the menu items themselves, and both
    // stay usable during a run (the edit areas do).
    {cmd::Cut,
     {"Cut", "切り取り(&T)", Edit1, 10, "Ctrl+X"},
     {"TB_cut", "cut", "切り取り", 20},
     {nullptr, nullptr, seq_popup | para_popup, 20},
     &F::EditCut1Execute,
     lock_button},
    {cmd::Copy,
     {"Copy", "コピー(&C)", Edit1, 11, "Ctrl+C"},
     {"TB_copy", "copy", "コピー", 21},
     {nullptr, nullptr, seq_popup | para_popup, 21},
     &F::EditCopy1Execute,
     lock_button},
    {cmd::Paste,
     {"Paste", "貼り付け(&P)", Edit1, 12, "Ctrl+V"},
     {"TB_paste", "paste", "貼り付け", 22},
     {nullptr, nullptr, seq_popup | para_popup, 22},
     &F::EditPaste1Execute,
     lock_button},
    {cmd::Seq_Clr,
     {"Seq_Clr", "式データクリア", Edit1, 20, "F9"},
     {"TB_seq_clr", "seq_clr", "式データクリア(F9)", 40},
     {"Pop1_sqclr", "式データクリア", seq_popup, 30},
     &F::Seq_ClrClick,
     lock_all},
    {cmd::Seq_Ins,
     {"Seq_Ins", "式挿入", Edit1, 21, "F12"},
     {"TB_seq_ins", "seq_ins", "式挿入(F12)", 41},
     {"Pop1_sqins", "式挿入", seq_popup, 31},
     &F::Seq_InsClick,
     lock_item | lock_button},
    {cmd::Para_Clr,
     {"Para_Clr", "パラメータ初期化", Edit1, 30, "F10"},
     {"TB_pclr", "pclr", "パラメータ初期化(F10)", 42},
     {"Pop2_pclr", "パラメータ初期化", para_popup, 11},
     &F::Para_ClrClick,
     lock_all},
    {cmd::Para_Del,
     {"Para_Del", "パラメータ削除", Edit1, 31, "F11"},
     {"TB_pdel", "pdel", "パラメータ削除(F11)", 43},
     {"Pop2_pdel", "パラメータ削除", para_popup, 12},
     &F::Para_DelClick,
     lock_all},
    {cmd::Pop2_psort,
     {},
     {},
     {"Pop2_psort", "パラメータソート", para_popup, 10},
     &F::Pop2_psortClick,
     lock_none},

    {cmd::Calc,
     {"Calc", "単式計算", Calc1, 10, "F3"},
     {"TB_calc", "calc", "単式計算(F3)", 30},
     {},
     &F::CalcClick,
     lock_item | lock_button},
    {cmd::Step,
     {"Step", "ステップ実行", Calc1, 20, "F4"},
     {"TB_step", "step", "ステップ実行(F4)", 31},
     {},
     &F::StepClick,
     lock_item | lock_button},
    {cmd::Exe,
     {"Exe", "連続実行", Calc1, 21, "F5"},
     {"TB_cont_exe", "cont_exe", "連続実行(F5)", 32},
     {},
     &F::ExeClick,
     lock_item | lock_button},
    // F6 and F8 stay usable during a run; so does the cancel button.
    {cmd::Exe_pause,
     {"Exe_pause", "一時停止", Calc1, 22, "F6"},
     {"TB_exe_pause", "exe_pause", "一時停止(F6)", 33},
     {},
     &F::Exe_pauseClick,
     lock_button},
    {cmd::Exe_restart,
     {"Exe_restart", "再開", Calc1, 23, "F7"},
     {"TB_exe_rest", "exe_rest", "再開(F7)", 34},
     {},
     &F::Exe_restartClick,
     lock_item | lock_button},
    {cmd::Exe_Cancel,
     {"Exe_Cancel", "中止", Calc1, 24, "F8"},
     {"TB_exe_can", "exe_can", "中止(F8)", 35},
     {},
     &F::Exe_CancelClick,
     lock_none},

    // The graph window's commands; the output-data window connects here when
    // it exists.
    {cmd::Draw,
     {"Draw", "描画", N3, 10, "Ins"},
     {"TB_graph", "graph", "グラフ描画(INS)", 50},
     {},
     &F::DrawClick,
     lock_all},
    {cmd::DGSet, {"DGSet", "設定...", N3, 11}, {}, {}, &F::DGSetClick, lock_all},
    {cmd::plt_dat_clr,
     {"plt_dat_clr", "グラフ・データクリア", N3, 20},
     {"TB_clr", "clr", "グラフ・データクリア", 52},
     {},
     &F::plt_dat_clrClick,
     lock_all},
    {cmd::Data1,
     {"Data1", "データ(&D)", Data1_bar, 10},
     {"TB_data", "data", "出力データ表示", 51},
     {},
     nullptr,
     lock_all},

    {cmd::Setting,
     {"Setting", "設定(&S)...", Option1, 10},
     {"TB_set", "set", "設定", 61},
     {},
     &F::SettingClick,
     lock_all},
    {cmd::Font1,
     {"Font1", "フォント(&F)...", Option1, 11},
     {"TB_font", "font", "フォント", 60},
     {},
     &F::Font1Click,
     lock_all},
    {cmd::Help1,
     {"Help1", "ヘルプ(&H)", Help1_bar, 10},
     {"TB_help", "help", "ヘルプ", 62},
     {},
     &F::Help1Click,
     lock_all},

    // The symbolic commands of the expression data's popup, in its order.
    // A run disables them: they would swap the worker's parameter snapshot.
    {cmd::Pop1_Forming,
     {},
     {},
     {"Pop1_Forming", "式整理", seq_popup, 10},
     &F::Pop1_FormingClick,
     lock_popup},
    {cmd::Pop1_subst,
     {},
     {},
     {"Pop1_subst", "代入", seq_popup, 14},
     &F::Pop1_substClick,
     lock_popup},
    {cmd::Pop1_sqcpoy,
     {},
     {},
     {"Pop1_sqcpoy", "式コピー", seq_popup, 12},
     &F::Pop1_sqcpoyClick,
     lock_popup},
    {cmd::Pop1_cb_disp,
     {},
     {},
     {"Pop1_cb_disp", "コピーバッファー内容", seq_popup, 13},
     &F::Pop1_cb_dispClick,
     lock_popup},
    {cmd::Pop1_lnsolv,
     {},
     {},
     {"Pop1_lnsolv", "線形解放", seq_popup, 11},
     &F::Pop1_lnsolvClick,
     lock_popup},

    // The calculation history puts texts into Edit_Seq, which a run writes.
    {cmd::History1,
     {"History1", "計算履歴(&I)...", Calc1, 11, "Ctrl+H"},
     {},
     {},
     &F::History1Click,
     lock_item},
    {cmd::Hist_Clr, {"Hist_Clr", "計算履歴消去", Calc1, 12}, {}, {}, &F::Hist_ClrClick, lock_item},
    // Keys to the edit areas, which stay usable during a run.
    {cmd::Focus_Seq, {"Focus_Seq", "式へ移動", Edit1, 40, "Ctrl+1"}, {}, {}, &F::Focus_SeqClick},
    {cmd::Focus_Data,
     {"Focus_Data", "式データへ移動", Edit1, 41, "Ctrl+2"},
     {},
     {},
     &F::Focus_DataClick},
    {cmd::Focus_Para,
     {"Focus_Para", "パラメータへ移動", Edit1, 42, "Ctrl+3"},
     {},
     {},
     &F::Focus_ParaClick},
};

static_assert(std::size(table) == cmd::count, "one row per command");
static_assert(
    [] {
        for (size_t i = 0; i < std::size(table); ++i)
            if (table[i].id != static_cast<int>(i)) return false;
        return true;
    }(),
    "the rows follow the order of cmd");

}  // namespace

void TForm_Main::build_commands() {
    commands_ = std::make_unique<CommandSet>(this, menuBar(), menus, ToolBar1,
                                             std::vector<QMenu*>{PopupMenu1, PopupMenu2},
                                             bind_commands<TForm_Main>(this, table));
}

}  // namespace qv
