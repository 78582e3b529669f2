// SPDX-License-Identifier: GPL-3.0-or-later
// The popup commands' logic: the variable dialog, 式整理 (Forming), 式コピー and 代入.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// The variable-selection dialog (TVinp_list) as the commands see it: shown
// with the candidate names, it returns the checked names in list order, or
// nothing when the user cancels. The GUI shows the check list; the command
// line answers from --vars; tests script it.
class VariableDialog {
  public:
    virtual ~VariableDialog() = default;
    virtual std::optional<std::vector<std::string>> choose(
        const std::vector<std::string>& candidates) = 0;
};

// What a command returns when it stops with a box of its own (a selection it
// cannot work on, no names, an invalid copy).
inline constexpr SymCode cmd_refused{-1};

// The names of the selection that the dialog offers, in order of appearance.
// Every name also gets a line of its own in the parameter area. On failure
// shows "パラメータが取得できません", sets sel_state to sel_no_names and returns
// cmd_refused.
SymCode collect_candidates(Engine& e, const std::string& selection,
                           std::vector<std::string>& names);

// Shows the dialog over the current selection and keeps the choice in
// e.symbolic (sel_state).
void vinp_list(Engine& e, VariableDialog& dialog);

// 式整理: the selected equations in normal form for the chosen variables,
// appended to the expression data, three lines per equation. 0, cmd_refused,
// the code of flatseq, forming_unformed (formseq failed), forming_uncalculated
// (icalcseq failed), or code_alloc_failure.
inline constexpr SymCode forming_unformed{-20};
inline constexpr SymCode forming_uncalculated{-30};
SymCode forming(Engine& e, VariableDialog& dialog);

// 式コピー: the first expression of the selection into the copy buffer.
SymCode sq_copy(Engine& e);

// コピーバッファー内容: the text the dialog shows, and its OK with the edited text.
std::string cpbuf_dialog_text(const Engine& e);
void cpbuf_dialog_ok(Engine& e, const std::string& text);

// 代入: the chosen variables of the selection replaced by the copy buffer,
// appended to the expression data as one line.
SymCode subst(Engine& e, VariableDialog& dialog);

}  // namespace qv
