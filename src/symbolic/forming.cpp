// SPDX-License-Identifier: GPL-3.0-or-later
// The variable-selection dialog's names and the Forming command.
#include <algorithm>
#include <new>

#include "core/error_report.h"
#include "core/parameters.h"
#include "core/resolution_table.h"
#include "core/text_util.h"
#include "symbolic/commands.h"
#include "symbolic/normal_form.h"
#include "symbolic/term_form.h"

namespace qv {

namespace {

void drop_line_ends(std::string& s, bool backspace) {
    std::erase_if(s, [&](char c) { return c == '\n' || c == '\r' || (backspace && c == '\b'); });
}

Answer box(Engine& e, const char* text, const char* caption, Buttons buttons = Buttons::Ok) {
    return e.host.message_box(text, caption, buttons, Icon::Exclamation, Answer::Ok);
}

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

int collect_candidates(Engine& e, const std::string& selection, std::vector<std::string>& names) {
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
        drop_line_ends(text, true);

        bool ok = true;
        {
            // Names go into a fresh batch store, not into the parameter area.
            BatchScope scope(e);
            size_t start = 0;
            for (size_t p = text.find_first_of("=;"); p != std::string::npos && ok;
                 p = text.find_first_of("=;", start)) {
                ResolutionTable table(e.settings.sol_siz, slot);
                const int rows = solved(e, std::string_view(text).substr(start, p - start), table);
                ok = rows >= 0 && reg_para(e, table, rows) >= 0;
                start = p + 1;
            }
            for (const auto& line : e.batch->lines()) {
                const size_t cut = line.find(" =");
                names.push_back(line.substr(0, cut));
            }
        }
        e.symbolic.cand_count = static_cast<int>(names.size());
        if (!ok) {
            names.clear();
            box(e, "パラメータが取得できません", "パラメータ取得");
            e.symbolic.sel_state = -1;
            return -1;
        }
        for (const auto& n : names)
            add_para(e, n, "");
        return 0;
    } catch (const std::bad_alloc&) {
        e.symbolic.sel_state = -1;
        return report_alloc_failure(e, "Vinp_lst");
    }
}

void vinp_list(Engine& e, VariableDialog& dialog) {
    std::vector<std::string> names;
    if (collect_candidates(e, e.host.selected_text(), names) < 0) return;
    auto chosen = dialog.choose(names);
    if (!chosen) {
        e.symbolic.sel_state = 0;
        return;
    }
    e.symbolic.sel_names = std::move(*chosen);
    e.symbolic.sel_count = static_cast<int>(e.symbolic.sel_names.size());
    e.symbolic.sel_state = 1;
}

int forming(Engine& e, VariableDialog& dialog) {
    if (e.host.selected_text().empty()) return 0;
    vinp_list(e, dialog);
    if (e.symbolic.sel_state != 1) return 0;
    try {
        for (int k = 0;; ++k) {
            std::string sel = e.host.selected_text();
            const long long grow = static_cast<long long>(k + 1) * e.settings.algbf_lng;
            const int size = static_cast<int>(
                std::min<long long>(INT32_MAX / 4, std::max<long long>(sel.size() + 1, grow)));
            delsp_f(sel);
            drop_line_ends(sel, false);

            // every ';' ends an equation "left = right"; text after the last is ignored
            if (sel.find(';') == std::string::npos) {
                box(e, "式が完結していません", "式整理");
                return -1;
            }
            std::vector<std::pair<std::string, std::string>> eqs;
            size_t start = 0;
            for (size_t p = sel.find(';'); p != std::string::npos; p = sel.find(';', start)) {
                const std::string eq = sel.substr(start, p - start);
                const size_t at = eq.find('=');
                if (at == std::string::npos) {
                    box(e, "等式ではありません", "式整理");
                    return -1;
                }
                eqs.emplace_back(eq.substr(0, at), eq.substr(at + 1));
                start = p + 1;
            }

            int code = 0;
            for (auto& [left, right] : eqs) {
                code = flatseq(e, left, right, size);
                if (code < 0) break;
                if (formseq(e, left, right, e.symbolic.sel_names, e.symbolic.sel_count, size) < 0) {
                    code = -20;
                    break;
                }
                if (icalcseq(e, left, size) < 0 || icalcseq(e, right, size) < 0) {
                    code = -30;
                    break;
                }
                e.host.append_expression_line(left);
                e.host.append_expression_line(" = ");
                e.host.append_expression_line(right + ";");
            }
            if (code >= 0 || code < -99) return code;
            if (box(e, "バッファーを拡大して再度計算しますか？", "式整理", Buttons::OkCancel) !=
                Answer::Ok) {
                return code;
            }
        }
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "forming");
    }
}

}  // namespace qv
