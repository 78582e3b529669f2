// SPDX-License-Identifier: GPL-3.0-or-later
// The variable-selection dialog's names and the Forming command.
#include <algorithm>
#include <new>

#include "core/error_report.h"
#include "core/parameters.h"
#include "core/resolution_table.h"
#include "core/text_util.h"
#include "symbolic/commands.h"
#include "symbolic/expand.h"
#include "symbolic/normal_form.h"
#include "symbolic/seq_text.h"
#include "symbolic/term_form.h"

namespace qv {

namespace {

// Restores the parameter mode and the batch store on every way out.
struct BatchScope {
    Engine& e;
    int after;
    std::optional<ParamTable> batch;
    explicit BatchScope(Engine& en) : e(en), after(en.settings.after), batch(std::move(en.batch)) {
        e.settings.after = 1;
        e.batch.emplace();
    }
    ~BatchScope() {
        e.settings.after = after;
        e.batch = std::move(batch);
    }
};

}  // namespace

SymCode collect_candidates(Engine& e, const std::string& selection,
                           std::vector<std::string>& names) {
    names.clear();
    try {
        const size_t l = selection.size() + 1;
        size_t slot = 2 * l + 6;
        if (slot < 30) slot = 29;
        if (slot <= static_cast<size_t>(e.settings.pn_buf)) {
            slot = static_cast<size_t>(e.settings.pn_buf) + 1;
        }
        std::string text = selection;
        delsp_f(text);
        drop_line_ends(text);
        std::erase(text, '\b');

        bool ok = true;
        {
            // Names go into a fresh batch store, not into the parameter area.
            BatchScope scope(e);
            size_t start = 0;
            for (size_t p = text.find_first_of("=;"); p != std::string::npos && ok;
                 p = text.find_first_of("=;", start)) {
                ResolutionTable table(e.settings.sol_siz, slot);
                const SolvedCode rows =
                    solved(e, std::string_view(text).substr(start, p - start), table);
                ok = !failed(rows) && !failed(reg_para(e, table, count_of(rows)));
                start = p + 1;
            }
            for (const auto& line : e.batch->lines()) {
                const size_t cut = line.find(" =");
                names.push_back(line.substr(0, cut));
            }
        }
        // The table lists a statement's names in its own order (z, x, y for
        // x+y+z); the dialog offers them in the order they first occur.
        std::vector<std::pair<size_t, std::string>> placed;
        for (auto& n : names)
            placed.emplace_back(seqtext::find_name(text, n), std::move(n));
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        names.clear();
        for (auto& [pos, n] : placed)
            names.push_back(std::move(n));
        e.symbolic.cand_count = static_cast<int>(names.size());
        if (!ok) {
            names.clear();
            warning_box(e.host, "パラメータが取得できません", "パラメータ取得");
            e.symbolic.sel_state = sel_no_names;
            return cmd_refused;
        }
        for (const auto& n : names)
            add_para(e, n, "");
        return SymCode{0};
    } catch (const std::bad_alloc&) {
        e.symbolic.sel_state = sel_no_names;
        return report_alloc_failure(e, "Vinp_lst");
    }
}

void vinp_list(Engine& e, VariableDialog& dialog) {
    std::vector<std::string> names;
    if (failed(collect_candidates(e, e.host.selected_text(), names))) return;
    auto chosen = dialog.choose(names);
    if (!chosen) {
        e.symbolic.sel_state = sel_cancelled;
        return;
    }
    e.symbolic.sel_names = std::move(*chosen);
    e.symbolic.sel_count = static_cast<int>(e.symbolic.sel_names.size());
    e.symbolic.sel_state = sel_confirmed;
}

SymCode forming(Engine& e, VariableDialog& dialog) {
    if (e.host.selected_text().empty()) return SymCode{0};
    vinp_list(e, dialog);
    if (e.symbolic.sel_state != sel_confirmed) return SymCode{0};
    try {
        // Equations already written are not written again on a retry; the
        // retry starts at the one that failed, with buffers twice as large.
        size_t done = 0;
        const long long base = std::max<long long>(
            static_cast<long long>(e.host.selected_text().size() + 1) * equation_room,
            e.settings.algbf_lng);
        constexpr long long most = INT32_MAX / 4;
        for (int k = 0;; ++k) {
            std::string sel = e.host.selected_text();
            const int size = static_cast<int>(k < 40 ? std::min(most, base << k) : most);
            delsp_f(sel);
            drop_line_ends(sel);

            // every ';' ends an equation "left = right"; text after the last is ignored
            if (sel.find(';') == std::string::npos) {
                warning_box(e.host, "式が完結していません", "式整理");
                return cmd_refused;
            }
            std::vector<std::pair<std::string, std::string>> eqs;
            size_t start = 0;
            for (size_t p = sel.find(';'); p != std::string::npos; p = sel.find(';', start)) {
                const std::string eq = sel.substr(start, p - start);
                const size_t at = eq.find('=');
                if (at == std::string::npos) {
                    warning_box(e.host, "等式ではありません", "式整理");
                    return cmd_refused;
                }
                eqs.emplace_back(eq.substr(0, at), eq.substr(at + 1));
                start = p + 1;
            }

            SymCode code{0};
            const std::vector<std::string> vars(
                e.symbolic.sel_names.begin(),
                e.symbolic.sel_names.begin() +
                    std::min<size_t>(e.symbolic.sel_names.size(),
                                     static_cast<size_t>(std::max(e.symbolic.sel_count, 0))));
            e.symbolic.out_of_room = false;
            for (; done < eqs.size(); ++done) {
                auto& [left, right] = eqs[done];
                code = flatseq(e, left, right, size, vars);
                if (failed(code)) break;
                if (failed(formseq(e, left, right, e.symbolic.sel_names, e.symbolic.sel_count,
                                   size))) {
                    code = forming_unformed;
                    break;
                }
                if (failed(icalcseq(e, left, size)) || failed(icalcseq(e, right, size))) {
                    code = forming_uncalculated;
                    break;
                }
                e.host.append_expression_line(left);
                e.host.append_expression_line(" = ");
                e.host.append_expression_line(right + ";");
            }
            if (ok(code) || expand_passes_up(code)) return code;
            // A failure that a larger buffer cannot mend (a text that is no
            // equation the engine can form, a declined question) is not
            // offered a retry; nor is one where no larger buffer is left.
            if (!e.symbolic.out_of_room || size >= most) return code;
            if (warning_box(e.host, "バッファーを拡大して再度計算しますか？", "式整理",
                            Buttons::OkCancel) != Answer::Ok) {
                return code;
            }
        }
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "forming");
    }
}

}  // namespace qv
