// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter lookup and storage: srch_para, get_pv, add_para, reg_para, the batch store.
#include "core/parameters.h"

#include <algorithm>

#include "core/error_report.h"
#include "core/index_names.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "core/table_row.h"
#include "core/text_util.h"
#include "core/unit_suffix.h"

namespace qv {

namespace {

std::string_view strip_minus(std::string_view name) {
    return !name.empty() && name[0] == '-' ? name.substr(1) : name;
}

std::string make_line(std::string_view name, std::string_view value) {
    std::string line(name);
    line += " = ";
    line += value;
    return line;
}

const LineMemos::Text* find_value_memo(const Engine& e, std::string_view line, int size) {
    for (const LineMemos::Text& m : e.line_memos.texts)
        if (m.size == size && m.line == line) return &m;
    return nullptr;
}

// The next slot, holding line but no conversion until one succeeds.
LineMemos::Text& open_value_memo(Engine& e, std::string_view line) {
    LineMemos& memos = e.line_memos;
    LineMemos::Text& m = memos.texts[memos.next_text];
    memos.next_text = (memos.next_text + 1) % LineMemos::count;
    m.size = -1;
    m.line.assign(line);
    return m;
}

LineMemos::Number& next_number_memo(Engine& e) {
    LineMemos& memos = e.line_memos;
    LineMemos::Number& m = memos.numbers[memos.next_number];
    memos.next_number = (memos.next_number + 1) % LineMemos::count;
    return m;
}

void note_line_value(Engine& e, const std::string& line, double value) {
    LineMemos::Number& m = next_number_memo(e);
    m.line = line;
    m.minus = false;
    m.cls = num_real;
    m.value = value;
    m.valid = true;
}

// A number text with its sign turned round.
void negate_number_text(std::string& number) {
    if (number[0] == '-') {
        number[0] = '+';
    } else if (number[0] == '+') {
        number[0] = '-';
    } else {
        number.insert(0, 1, '-');
    }
}

// Writes "name = value" into t as add_para does.
int upsert_line(ParamTable& t, std::string_view name, std::string_view value, Engine& e,
                const double* number, ParamSlot* where) {
    int i = -1;
    if (where && where->layout == t.layout()) {
        i = where->index;
    } else {
        i = t.find(name);
    }
    if (i >= 0 && value.empty()) return i;
    std::string line = make_line(name, value);
    if (number) note_line_value(e, line, *number);
    if (i < 0) {
        i = static_cast<int>(t.size());
        t.append(std::move(line));
    } else {
        t.replace(static_cast<size_t>(i), std::move(line));
    }
    if (number) t.note(static_cast<size_t>(i), *number);
    if (where) *where = {t.layout(), i};
    return i;
}

}  // namespace

bool batch_mode(const Engine& e) {
    return e.settings.after == 1 && e.batch.has_value();
}

ParaPlace srch_para(Engine& e, std::string_view name) {
    const std::string_view key = strip_minus(name);
    auto place = [&](const ParamTable& t) {
        const int i = t.find(key);
        return i >= 0 ? ParaPlace{true, i} : ParaPlace{false, static_cast<int>(t.size())};
    };
    return batch_mode(e) ? place(*e.batch) : e.params.read(place);
}

CalcCode add_para(Engine& e, std::string_view name, std::string_view value, const double* number,
                  ParamSlot* where) {
    auto upsert = [&](ParamTable& t) {
        return CalcCode{upsert_line(t, name, value, e, number, where)};
    };
    if (batch_mode(e)) {
        if (e.batch->find(name) < 0 && static_cast<int>(e.batch->size()) >= e.settings.pbf_siz) {
            return report_fail_name(e, param_store_full, name,
                                    "パラメータの個数が制限を越えました");
        }
        return upsert(*e.batch);
    }
    // Registering a name that is there already changes nothing: the area is
    // neither marked modified nor repainted.
    if (value.empty()) {
        const int i = e.params.read([&](const ParamTable& t) { return t.find(name); });
        if (i >= 0) return CalcCode{i};
    }
    return e.params.write(upsert);
}

CalcCode get_pv(Engine& e, std::string_view name, std::string& out, int size) {
    std::string resolved;
    if (failed(calc_para(e, name, resolved)))
        return report_fail_name(e, pv_unreadable, name, "パラメータ名が不正です");
    if (static_cast<int>(strip_minus(resolved).size()) >= e.settings.pn_buf) {
        return report_fail_name(e, pv_unreadable, resolved, "パラメータ名が不正です");
    }
    std::string value, number;
    bool found = false, has_value = false, memo_hit = false;
    LineMemos::Text* slot = nullptr;
    auto take = [&](const ParamTable& t) {
        const int i = t.find(strip_minus(resolved));
        if (i >= 0) {
            found = true;
            const std::string& l = t.line(static_cast<size_t>(i));
            if (const LineMemos::Text* m = find_value_memo(e, l, size)) {
                number = m->number;
                memo_hit = true;
                return;
            }
            slot = &open_value_memo(e, l);
            has_value = param_line_value(l, value);
        }
    };
    if (batch_mode(e)) {
        take(*e.batch);
    } else {
        e.params.read(take);
    }
    if (!found) return report_fail_name(e, pv_not_found, resolved, "パラメータが見つかりません");

    if (!memo_hit) {
        if (!has_value || value.empty()) {
            return report_fail_name(e, pv_unreadable, resolved,
                                    "パラメータの値が定義されていません");
        }
        const CalcCode r = calcss(value, number, static_cast<size_t>(size));
        if (!ss_gave_number(r))
            return report_fail_name(e, failed(r) ? r : pv_unreadable, value, "不正な数値です");
        slot->number.assign(number);
        slot->size = size;
    }

    if (!resolved.empty() && resolved[0] == '-') negate_number_text(number);
    out = std::move(number);
    return CalcCode{static_cast<int>(out.size())};
}

bool pv_number(Engine& e, std::string_view name, double& value, NumClass& cls, ParamSlot* where) {
    if (name.find('[') != std::string_view::npos) return false;
    return pv_number_resolved(e, name, value, cls, where);
}

namespace {

// What pv_number reads from line i of t, taken under the store's lock and
// finished outside it (finish_line_value).
struct LineRead {
    const LineMemos::Number* hit = nullptr;
    double noted = 0.0;
    bool has_noted = false;
    std::string value_text;
    bool ok = false;
    LineMemos::Number* slot = nullptr;
};

void take_line_value(Engine& e, const ParamTable& t, size_t i, bool minus, LineRead& r) {
    // A value noted with the line reads as the line would (as a memo).
    if (const double* n = minus ? nullptr : t.noted(i)) {
        r.noted = *n;
        r.has_noted = true;
        return;
    }
    const std::string& l = t.line(i);
    for (const LineMemos::Number& m : e.line_memos.numbers) {
        if (m.valid && m.minus == minus && m.line == l) {
            r.hit = &m;
            return;
        }
    }
    r.slot = &next_number_memo(e);
    r.slot->valid = false;
    r.slot->line.assign(l);
    r.ok = param_line_value(l, r.value_text);
}

bool finish_line_value(const LineRead& r, bool minus, double& value, NumClass& cls) {
    if (r.has_noted) {
        value = r.noted;
        cls = num_real;
        return true;
    }
    if (r.hit) {
        value = r.hit->value;
        cls = r.hit->cls;
        return true;
    }
    if (!r.slot || !r.ok || r.value_text.empty()) return false;
    std::string number;
    if (!ss_gave_number(calcss(r.value_text, number, value_buf))) return false;
    if (minus) negate_number_text(number);
    r.slot->minus = minus;
    r.slot->cls = numdchk(number);
    r.slot->value = atof(number);
    r.slot->valid = true;
    value = r.slot->value;
    cls = r.slot->cls;
    return true;
}

}  // namespace

bool pv_number_resolved(Engine& e, std::string_view name, double& value, NumClass& cls,
                        ParamSlot* where) {
    const bool minus = !name.empty() && name[0] == '-';
    const std::string_view key = strip_minus(name);
    if (static_cast<int>(key.size()) >= e.settings.pn_buf) return false;
    LineRead r;
    auto take = [&](const ParamTable& t) {
        int i = 0;
        if (where && where->layout == t.layout()) {
            i = where->index;
        } else {
            i = t.find(key);
            if (i < 0) return;
            if (where) *where = {t.layout(), i};
        }
        take_line_value(e, t, static_cast<size_t>(i), minus, r);
    };
    if (batch_mode(e)) {
        take(*e.batch);
    } else {
        e.params.read(take);
    }
    return finish_line_value(r, minus, value, cls);
}

bool element_number(Engine& e, std::string_view base, int64_t index, double& value, NumClass& cls,
                    ParamSlot& where, bool& has_line, std::string* line) {
    LineRead r;
    has_line = false;
    auto take = [&](const ParamTable& t) {
        const int i = t.find_element(base, index);
        if (i < 0) return;
        has_line = true;
        where = {t.layout(), i};
        if (line) *line = t.line(static_cast<size_t>(i));
        take_line_value(e, t, static_cast<size_t>(i), false, r);
    };
    if (batch_mode(e)) {
        take(*e.batch);
    } else {
        e.params.read(take);
    }
    return finish_line_value(r, false, value, cls);
}

uint64_t read_elements_ahead(Engine& e, std::string_view base, int64_t from, size_t n,
                             ElementAhead* out) {
    auto take = [&](const ParamTable& t) {
        const IndexMap& lines = t.elements(base);
        for (size_t j = 0; j < n; ++j) {
            ElementAhead& a = out[j];
            a.line = lines.find(from + static_cast<int64_t>(j));
            const double* v = a.line < 0 ? nullptr : t.noted(static_cast<size_t>(a.line));
            a.noted = v != nullptr;
            a.value = v ? *v : 0.0;
        }
        return t.layout();
    };
    return batch_mode(e) ? take(*e.batch) : e.params.read(take);
}

CalcCode reg_para(Engine& e, ResolutionTable& table, int rows) {
    int count = 0;
    // An index expression registers its own names on the way: the list is
    // this statement's once the loop is done.
    const bool collect = e.calc.collect_names;
    std::vector<std::string> found;
    auto reg = [&](std::string_view name) -> CalcCode {
        if (static_cast<int>(name.size()) >= e.settings.pn_buf) {
            return report_fail_name(e, reg_name_too_long, name, "パラメータ名が長すぎます");
        }
        // A name without an index resolves to itself.
        std::string resolved;
        std::string_view key = name;
        if (name.find('[') != std::string_view::npos) {
            // The index is computed by a nested evaluation: keep the name apart
            // from the table slots.
            const std::string own(name);
            if (failed(calc_para(e, own, resolved)))
                return report_fail_name(e, reg_bad_index, own, "パラメータ名が不正です");
            key = resolved;
        }
        const CalcCode r = add_para(e, key, "");
        if (failed(r)) return r;
        if (collect) found.emplace_back(key);
        ++count;
        return CalcCode{0};
    };
    for (int k = 0; k < rows && k < table.capacity(); ++k) {
        const RowView row = decode_row(table, k);
        if (row.left.is_name()) {
            const CalcCode c = reg(row.left.text);
            if (failed(c)) return c;
        }
        if (row.right.kind == SlotKind::name) {
            const CalcCode c = reg(row.right.text);
            if (failed(c)) return c;
        }
    }
    if (collect) e.calc.names = std::move(found);
    return CalcCode{count};
}

namespace {

void write_held_lines(Engine& e, ParamTable& t, HeldLine* lines, size_t n) {
    for (size_t k = 0; k < n; ++k) {
        HeldLine& h = lines[k];
        const int i = h.where && h.where->layout == t.layout() ? h.where->index : t.find(*h.name);
        h.written = i >= 0 ? h.over && t.line(static_cast<size_t>(i)) == *h.over : h.append;
        if (h.written) upsert_line(t, *h.name, h.text, e, &h.stored, h.where);
    }
}

// The line of each element is as the worker left it: it is replaced, or
// appended where there is none.
void write_held_elements_to(ParamTable& t, const HeldElements& elems) {
    t.reserve(t.size() + elems.appends);
    HeldElement h;
    std::string line;
    while (elems.next(h, line)) {
        // (No one else has written the store: a line found stays where it was.)
        int i = *h.line >= 0 ? *h.line : t.find_element(h.base, h.index);
        if (i >= 0) {
            t.replace(static_cast<size_t>(i), std::move(line));
        } else {
            i = static_cast<int>(t.size());
            t.append_element(std::move(line), h.base, h.index);
        }
        t.note(static_cast<size_t>(i), h.stored);
        *h.line = i;
        line = std::string();
    }
}

}  // namespace

uint64_t write_held(Engine& e, HeldLine* lines, size_t n) {
    if (batch_mode(e)) {
        write_held_lines(e, *e.batch, lines, n);
        return 0;
    }
    return e.params.write([&](ParamTable& t) {
        write_held_lines(e, t, lines, n);
        return e.params.changes();
    });
}

bool write_held_elements(Engine& e, HeldLine* lines, size_t n, const HeldElements& elems,
                         uint64_t since, uint64_t& changes) {
    auto write_all = [&](ParamTable& t) {
        write_held_lines(e, t, lines, n);
        write_held_elements_to(t, elems);
    };
    if (batch_mode(e)) {
        write_all(*e.batch);
        changes = 0;
        return true;
    }
    return e.params.write_since(since, [&](ParamTable& t) {
        write_all(t);
        changes = e.params.changes();
    });
}

uint64_t param_layout(Engine& e) {
    if (batch_mode(e)) return e.batch->layout();
    return e.params.read([](const ParamTable& t) { return t.layout(); });
}

CalcCode batch_begin(Engine& e) {
    std::vector<std::string> lines = e.params.lines();
    if (static_cast<int>(lines.size()) > e.settings.pbf_siz) {
        e.settings.after = 0;
        return report_fail(e, batch_too_many, "パラメータがバッファーサイズを超えました");
    }
    const size_t entry = static_cast<size_t>(e.settings.pn_buf) + 25;
    for (const auto& line : lines) {
        if (line.size() + 1 > entry)
            return report_fail_name(e, batch_line_too_long, line,
                                    "パラメータバッファーに入りません");
    }
    e.batch.emplace();
    e.batch->set_lines(std::move(lines));
    return CalcCode{0};
}

void batch_end(Engine& e) {
    if (!e.batch) return;
    e.params.set_lines(e.batch->lines());
    e.batch.reset();
}

void sort_params(Engine& e, int key, int order) {
    std::vector<std::string> lines = e.params.lines();
    if (key == 0) {
        // Ties are equal lines, so any sort gives the same result as the exchange sort.
        if (order == 0) {
            std::sort(lines.begin(), lines.end());
        } else {
            std::sort(lines.begin(), lines.end(), std::greater<>());
        }
    } else {
        auto from_eq = [](const std::string& l) {
            const size_t p = l.find('=');
            return p == std::string::npos ? std::string_view() : std::string_view(l).substr(p);
        };
        // Lines with equal values keep the order the exchange sort gives them.
        for (size_t i = 0; i < lines.size(); ++i) {
            for (size_t j = i + 1; j < lines.size(); ++j) {
                const int c = from_eq(lines[i]).compare(from_eq(lines[j]));
                if (order == 0 ? c > 0 : c < 0) std::swap(lines[i], lines[j]);
            }
        }
    }
    e.params.set_lines(std::move(lines));
}

}  // namespace qv
