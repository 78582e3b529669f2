// SPDX-License-Identifier: GPL-3.0-or-later
// solv_calc and calc_cmd: one calculation, with the tables kept per statement text.
#include "core/solv_calc.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "core/calc_plan.h"
#include "core/calcd.h"
#include "core/dlrslvd.h"
#include "core/error_report.h"
#include "core/index_names.h"
#include "core/parameters.h"
#include "core/resolution_table.h"
#include "core/text_util.h"

namespace qv {

// A statement computed again (a loop body, a condition) is not parsed again:
// the table solved built for its text is kept and copied for each evaluation,
// which writes its values into the slots. Only tables whose building reported
// nothing are kept, and the settings they depend on are part of the entry, so
// every text, message and limit stays as a fresh build gives it.
struct TableCache {
    struct Entry {
        int sol_siz = 0, pn_buf = 0;
        int has_name = 0;
        std::string raw_name;  // the output name as written
        bool indexed = false;  // its indices are computed anew every time
        size_t slot_len = 0;
        int rows = 0;
        std::vector<std::string> left, right;
        // For a table without indexed names: the rows for reg_para and the
        // plan that evaluates them over doubles.
        std::unique_ptr<ResolutionTable> plain;
        std::shared_ptr<CalcPlan> plan;
        // For a table with indexed names: a plan over the rows as they stand
        // (names with their index texts), for a compiled loop that resolves
        // the indices itself; the text path keeps computing it.
        std::shared_ptr<CalcPlan> index_plan;
    };
    struct Work {
        std::unique_ptr<ResolutionTable> table;
        int used = 0;  // rows written by the last evaluation
    };
    static constexpr size_t max_entries = 1024;

    // The entries of statements as they were last passed in, blanks and all:
    // a loop passes the same few texts again and again. Entries are nodes, so
    // they stay where they are until the map is cleared, which renews the
    // generation.
    struct Recent {
        std::string raw;
        Entry* entry = nullptr;
        uint64_t generation = 0;
    };
    static constexpr size_t recent_slots = 16;

    std::unordered_map<std::string, Entry> entries;
    uint64_t generation = 1;
    std::array<Recent, recent_slots> recent;
    std::vector<Work> work;  // one table per nesting depth of solv_calc
    size_t depth = 0;

    static size_t recent_slot(std::string_view raw) {
        const size_t n = raw.size();
        return n == 0 ? 0
                      : (n * 31 + static_cast<unsigned char>(raw[0]) * 7 +
                         static_cast<unsigned char>(raw[n - 1])) %
                            recent_slots;
    }
    Entry* recall(std::string_view raw) {
        const Recent& r = recent[recent_slot(raw)];
        return r.generation == generation && r.raw == raw ? r.entry : nullptr;
    }
    void remember(std::string_view raw, Entry* en) {
        Recent& r = recent[recent_slot(raw)];
        r.raw.assign(raw);
        r.entry = en;
        r.generation = generation;
    }
};

namespace {

void destroy_cache(TableCache* c) {
    std::default_delete<TableCache>()(c);
}

TableCache& table_cache(Engine& e) {
    if (!e.calc.tables) {
        auto made = std::make_unique<TableCache>();
        e.calc.tables =
            std::unique_ptr<TableCache, void (*)(TableCache*)>(made.release(), &destroy_cache);
    }
    return *e.calc.tables;
}

// The table of the current nesting depth, emptied down to the rows used last.
ResolutionTable& work_table(TableCache& c, int sol_siz, size_t slot_len) {
    if (c.work.size() < c.depth) c.work.resize(c.depth);
    TableCache::Work& w = c.work[c.depth - 1];
    if (!w.table || w.table->capacity() != sol_siz) {
        w.table = std::make_unique<ResolutionTable>(sol_siz, slot_len);
        w.used = 0;
    }
    for (int k = 0; k < w.used && k < sol_siz; ++k) {
        w.table->left[static_cast<size_t>(k)].clear();
        w.table->right[static_cast<size_t>(k)].clear();
    }
    w.used = sol_siz;  // until the rows are known
    w.table->slot_len = slot_len;
    return *w.table;
}

void set_used(TableCache& c, int rows) {
    c.work[c.depth - 1].used = rows;
}

struct DepthGuard {
    size_t& d;
    explicit DepthGuard(size_t& depth) : d(++depth) {}
    ~DepthGuard() { --d; }
};

// The output parameter of "name = ..." (empty when there is none), resolved:
// output_none, output_named or a solv_ failure.
constexpr CalcCode output_none{0};
constexpr CalcCode output_named{1};
CalcCode output_name(Engine& e, std::string& text, std::string& name, std::string& raw) {
    name.clear();
    const size_t eq = text.find('=');
    if (eq == std::string::npos) return output_none;
    raw = text.substr(0, eq);
    text.replace(0, eq + 1, eq + 1, ' ');
    if (static_cast<int>(raw.size()) >= e.settings.pn_buf) {
        return report_fail(e, solv_bad_output, "パラメータ名が長すぎます");
    }
    std::string probe = raw, left, right;
    int op = 0;
    // An empty name would store a line without a name.
    if (raw.empty() || dlrslvd(e, probe, left, right, op) != split_operand) {
        return report_fail(e, solv_bad_output, "出力パラメータが不正です");
    }
    if (failed(calc_para(e, raw, name))) {
        return report_fail_name(e, solv_output_unresolved, raw, "パラメータ名が不正です");
    }
    return output_named;
}

// Delivers a computed value (deliver_result): with shown given and no text
// that anyone sees (no output parameter, not shown in Edit_Val), the value the
// result text would read back as is given instead of the text.
CalcCode finish(Engine& e, double value, CalcMode mode, int has_name, const std::string& name,
                std::string& out, int rows, double* shown, ParamSlot* where = nullptr) {
    ResultTo to;
    to.box = mode == calc_show;
    if (has_name) to.name = name;
    to.where = where;
    to.text = shown && !has_name && mode != calc_show ? nullptr : &out;
    to.shown = shown;
    const CalcCode r = deliver_result(e, value, to);
    if (r == calcd_not_text) return report_fail(e, r, "計算エラー");
    return has_name ? r : CalcCode{rows};
}

// A statement whose table has a plan: no index to compute, so nothing here
// can run a nested calculation and the entry stays in place while it is used.
CalcCode run_entry(Engine& e, TableCache& cache, TableCache::Entry& en, CalcMode mode,
                   std::string& out, double* shown) {
    const int sol_siz = en.sol_siz;
    const int rows = en.rows;
    e.calc.row_count = rows;
    const uint64_t layout = param_layout(e);
    // Names asked for by the expression box come from a registration.
    int names = (mode == calc_build && e.calc.collect_names) ? -1 : en.plan->registered(layout);
    if (names < 0) {
        const CalcCode r = reg_para(e, *en.plain, rows);
        if (failed(r)) return r;
        names = count_of(r);
        en.plan->set_registered(param_layout(e), names);
    }
    e.calc.name_count = names;
    if (mode == calc_build) return CalcCode{rows};
    double value = 0.0;
    if (!en.plan->run(e, value)) {
        // The text path reports what the plan gave up on.
        ResolutionTable& table = work_table(cache, sol_siz, en.slot_len);
        for (int k = 0; k < rows; ++k) {
            table.left[static_cast<size_t>(k)] = en.left[static_cast<size_t>(k)];
            table.right[static_cast<size_t>(k)] = en.right[static_cast<size_t>(k)];
        }
        set_used(cache, rows);
        const CalcCode r = calcd(e, value, table, rows);
        if (failed(r)) return r;
    }
    return finish(e, value, mode, en.has_name, en.raw_name, out, rows, shown,
                  &en.plan->output_slot());
}

CalcCode calculate(Engine& e, std::string_view statement, CalcMode mode, std::string& out,
                   double* shown) {
    try {
        TableCache& cache = table_cache(e);
        const DepthGuard depth(cache.depth);
        const int sol_siz = e.settings.sol_siz;
        const int pn_buf = e.settings.pn_buf;
        if (TableCache::Entry* en = cache.recall(statement)) {
            if (en->sol_siz == sol_siz && en->pn_buf == pn_buf && en->plan) {
                return run_entry(e, cache, *en, mode, out, shown);
            }
        }
        std::string text(statement);
        delsp_f(text);

        std::string name;
        int has_name = 0;
        int rows = 0;
        ResolutionTable* tp = nullptr;

        const auto hit = cache.entries.find(text);
        if (hit != cache.entries.end() && hit->second.sol_siz == sol_siz &&
            hit->second.pn_buf == pn_buf && hit->second.plan) {
            cache.remember(statement, &hit->second);
            return run_entry(e, cache, hit->second, mode, out, shown);
        }
        if (hit != cache.entries.end() && hit->second.sol_siz == sol_siz &&
            hit->second.pn_buf == pn_buf) {
            const TableCache::Entry& en = hit->second;
            has_name = en.has_name;
            if (has_name && !en.indexed) {
                name = en.raw_name;
            } else if (has_name && failed(calc_para(e, en.raw_name, name))) {
                return report_fail_name(e, solv_output_unresolved, en.raw_name,
                                        "パラメータ名が不正です");
            }
            tp = &work_table(cache, sol_siz, en.slot_len);
            for (int k = 0; k < en.rows; ++k) {
                tp->left[static_cast<size_t>(k)] = en.left[static_cast<size_t>(k)];
                tp->right[static_cast<size_t>(k)] = en.right[static_cast<size_t>(k)];
            }
            rows = en.rows;
            set_used(cache, rows);
        } else {
            const std::string key = text;
            std::string raw;
            const CalcCode named = output_name(e, text, name, raw);
            if (failed(named)) return named;
            has_name = named == output_named ? 1 : 0;

            size_t slot_len = 2 * text.size() + 6;
            if (slot_len < 30) slot_len = 29;
            if (static_cast<int>(slot_len) <= pn_buf) slot_len = static_cast<size_t>(pn_buf) + 1;
            tp = &work_table(cache, sol_siz, slot_len);

            const std::string msg_before = e.msg;
            const SolvedCode built = solved(e, text, *tp);
            // the table's failure is this calculation's, number and all
            if (failed(built)) return carry_as<CalcCode>(built);
            rows = count_of(built);
            set_used(cache, rows);
            if (e.msg == msg_before) {
                if (cache.entries.size() >= TableCache::max_entries) {
                    cache.entries.clear();
                    ++cache.generation;
                }
                TableCache::Entry en;
                en.sol_siz = sol_siz;
                en.pn_buf = pn_buf;
                en.has_name = has_name;
                en.raw_name = raw;
                en.indexed = raw.find('[') != std::string::npos;
                en.slot_len = slot_len;
                en.rows = rows;
                en.left.assign(tp->left.begin(), tp->left.begin() + rows);
                en.right.assign(tp->right.begin(), tp->right.begin() + rows);
                auto indexed = [](const std::string& slot) {
                    return slot.find('[') != std::string::npos;
                };
                if (!en.indexed && std::none_of(en.left.begin(), en.left.end(), indexed) &&
                    std::none_of(en.right.begin(), en.right.end(), indexed)) {
                    en.plain = std::make_unique<ResolutionTable>(rows, slot_len);
                    std::copy(en.left.begin(), en.left.end(), en.plain->left.begin());
                    std::copy(en.right.begin(), en.right.end(), en.plain->right.begin());
                    en.plan = std::make_shared<CalcPlan>(*en.plain, rows);
                } else {
                    ResolutionTable rows_as_built(rows, slot_len);
                    std::copy(en.left.begin(), en.left.end(), rows_as_built.left.begin());
                    std::copy(en.right.begin(), en.right.end(), rows_as_built.right.begin());
                    en.index_plan = std::make_shared<CalcPlan>(rows_as_built, rows);
                }
                cache.entries.insert_or_assign(key, std::move(en));
            }
        }
        ResolutionTable& table = *tp;
        e.calc.row_count = rows;

        const CalcCode registered = reg_para(e, table, rows);
        if (failed(registered)) return registered;
        const int names = count_of(registered);
        e.calc.name_count = names;
        // (Found again: an index computed above may have renewed the entries.)
        if (const auto it = cache.entries.find(text);
            it != cache.entries.end() && it->second.index_plan && it->second.sol_siz == sol_siz &&
            it->second.pn_buf == pn_buf)
            it->second.index_plan->set_registered(param_layout(e), names);
        if (mode == calc_build) return CalcCode{rows};

        double value = 0.0;
        const CalcCode r = calcd(e, value, table, rows);
        if (failed(r)) return r;
        return finish(e, value, mode, has_name, name, out, rows, shown);
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "SOLV_CALC");
    }
}

}  // namespace

bool calc_plan_of(Engine& e, std::string_view statement, StmtCalc& calc) {
    if (!e.calc.tables) return false;
    TableCache& cache = *e.calc.tables;
    TableCache::Entry* en = cache.recall(statement);
    if (!en) {
        std::string text(statement);
        delsp_f(text);
        const auto hit = cache.entries.find(text);
        if (hit == cache.entries.end()) return false;
        en = &hit->second;
    }
    if (en->sol_siz != e.settings.sol_siz || en->pn_buf != e.settings.pn_buf) return false;
    calc.indexed = !en->plan;
    calc.plan = en->plan ? en->plan : en->index_plan;
    if (!calc.plan) return false;
    calc.has_name = en->has_name != 0;
    calc.name = en->raw_name;
    calc.rows = en->rows;
    return true;
}

CalcCode solv_calc(Engine& e, std::string_view statement, CalcMode mode, std::string& out) {
    return calculate(e, statement, mode, out, nullptr);
}

CalcCode solv_calc_value(Engine& e, std::string_view statement, double& shown) {
    std::string out;
    return calculate(e, statement, calc_silent, out, &shown);
}

CalcCode calc_cmd(Engine& e, CalcMode mode) {
    e.host.set_status_text("");
    std::string text = e.host.expr_box();
    const size_t semi = text.find(';');
    if (semi != std::string::npos) text.resize(semi);

    const int saved_after = e.settings.after;
    e.settings.after = 0;
    std::string result;
    const CalcCode r = solv_calc(e, text, mode, result);
    e.settings.after = saved_after;

    // A division by zero is not reported inside the evaluation; a user typing
    // one expression must still be told.
    if (r == calcd_zero_divide) report_error(e, report_kind_error, "計算エラー");
    return r;
}

bool expr_box_open_names(Engine& e, std::vector<std::string>& open) {
    open.clear();
    e.calc.name_count = 0;
    e.calc.names.clear();
    e.calc.collect_names = true;
    const CalcCode r = calc_cmd(e, calc_build);
    e.calc.collect_names = false;
    if (failed(r)) return false;
    const std::vector<std::string> names = std::move(e.calc.names);
    e.calc.names.clear();
    e.params.read([&](const ParamTable& t) {
        for (size_t i = 0; i < t.size(); ++i) {
            const std::string& line = t.line(i);
            const std::string name = param_line_name(line);
            if (std::find(names.begin(), names.end(), name) == names.end()) continue;
            if (std::find(open.begin(), open.end(), name) != open.end()) continue;
            std::string value;
            if (!param_line_value(line, value) || value.empty()) open.push_back(name);
        }
        return 0;
    });
    return true;
}

bool expr_box_enter(Engine& e) {
    std::vector<std::string> open;
    if (!expr_box_open_names(e, open) || !open.empty()) return false;
    calc_cmd(e, calc_show);
    return true;
}

void reformat_last_result(Engine& e) {
    show_result_text(e, format_result(e, e.calc.last_value));
}

}  // namespace qv
