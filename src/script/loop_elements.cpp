// SPDX-License-Identifier: GPL-3.0-or-later
// CompiledLoop's indexed names: index refs, the elements they name and their stores.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "core/index_names.h"
#include "core/numdchk.h"
#include "core/parameters.h"
#include "script/fast_loop.h"

namespace qv {

// A name written with index expressions at its end (a[i], -a[2*i+1],
// m[i][j+1]); never for others (a[i]x, a[]), nor for a stored name with a
// sign. (The parser refuses an index inside an index.)
CompiledLoop::Made CompiledLoop::index_ref(Engine& e, const std::string& text, bool output,
                                           size_t& ref) {
    const size_t open = text.find('[');
    if (open == std::string::npos || open == 0 || text.back() != ']') return Made::never;
    std::vector<std::string> indices;
    for (size_t at = open; at < text.size();) {
        const size_t close = text.find(']', at);
        if (text[at] != '[' || close == std::string::npos) return Made::never;
        std::string index = text.substr(at + 1, close - at - 1);
        if (index.empty() || index.find_first_of("[=") != std::string::npos) return Made::never;
        indices.push_back(std::move(index));
        at = close + 1;
    }
    std::string base = text.substr(0, open);
    if (base[0] == '-') {
        if (output) return Made::never;
        base.erase(0, 1);
    }
    // The names an element index makes are base[k] (ElementName).
    if (base.empty() || base[0] == '-' || base.find_first_of("] \t") != std::string::npos)
        return Made::never;
    auto r = std::make_unique<IndexRef>();
    r->text = text;
    r->array = arrays_.array_of(base);
    r->output = output;
    r->groups.resize(indices.size());
    if (output) arrays_.stored_into(r->array);
    for (size_t g = 0; g < indices.size(); ++g) {
        IndexGroup& group = r->groups[g];
        group.text = std::move(indices[g]);
        const Made m = compile_calc(e, group.text, false, group.index);
        if (m != Made::yes) return m;
    }
    ref = refs_.size();
    refs_.push_back(std::move(r));
    for (IndexGroup& group : refs_.back()->groups)
        calcs_.push_back(&group.index);
    return Made::yes;
}

// The integer an index value names, as calc_para writes it (index_text), and
// the length of its text; false where calc_para fails, or for an integer of
// more than 18 digits (left to the statement path).
bool CompiledLoop::element_index(Engine& e, double v, size_t text_size, int64_t& k, size_t& len) {
    // An integer of up to five digits is written as itself at any digit count.
    if (std::fabs(v) < 1e5 && static_cast<double>(static_cast<int64_t>(v)) == v) {
        k = static_cast<int64_t>(v);  // -0 is 0
        const int64_t m = k < 0 ? -k : k;
        len = 1 + (k < 0) + (m >= 10) + (m >= 100) + (m >= 1000) + (m >= 10000);
        return static_cast<int>(text_size + len + 3) < e.settings.pn_buf;
    }
    if (failed(index_text(e, v, index_digits, text_size, index_text_))) return false;
    len = index_text_.size();
    const bool minus = index_text_[0] == '-';
    if (len - minus > 18) return false;
    k = 0;
    for (size_t i = minus; i < len; ++i)
        k = k * 10 + (index_text_[i] - '0');
    if (minus) k = -k;
    return true;
}

// An element first met in this run, read as entering reads the names; false
// where the batch store would need a line it has no room for (the statement
// path reports its size limit).
const ElementAhead& CompiledLoop::ahead_of(Engine& e, uint32_t array, int64_t k) {
    HeldArrays::Ahead& a = arrays_.ahead(array);
    if (!a.has(k)) {
        // A block of them where the loop goes on from the last block, rising
        // or falling; one at a time elsewhere.
        const int64_t size = static_cast<int64_t>(a.found.size());
        int64_t from = k;
        size_t n = 1;
        if (size > 0 && k == a.low + size) {
            n = ahead_block;
        } else if (size > 0 && k == a.low - 1) {
            n = ahead_block;
            from = k - static_cast<int64_t>(ahead_block - 1);
        }
        a.found.resize(n);
        a.low = from;
        a.layout = read_elements_ahead(e, arrays_.base(array), from, n, a.found.data());
    }
    return a.found[static_cast<size_t>(k - a.low)];
}

bool CompiledLoop::new_element(Engine& e, uint32_t array, bool output, int64_t k, int& slot) {
    double v = 0.0;
    NumClass cls = num_other;
    bool has_line = false;
    ParamSlot where;
    std::string line;
    const bool keep_line = arrays_.is_stored(array);
    bool ok = false;
    // A value noted with its line, or no line, is known from reading ahead;
    // the others (and the text of a line the loop may write over) are read
    // one by one.
    const ElementAhead& f = ahead_of(e, array, k);
    if (f.line < 0 || (f.noted && !keep_line)) {
        has_line = f.line >= 0;
        v = f.value;
        ok = f.noted;
        where = {arrays_.ahead(array).layout, f.line};
    } else {
        ok = element_number(e, arrays_.base(array), k, v, cls, where, has_line,
                            keep_line ? &line : nullptr) &&
             (cls == num_integer || cls == num_real);
    }
    if (batch_ && !has_line) {
        if (!output || static_cast<int>(e.batch->size() + appends_) >= e.settings.pbf_siz)
            return false;
        ++appends_;
    }
    const size_t n = arrays_.size();
    HeldArrays::Element& el = arrays_.add(array, k);
    // A line read under another layout is looked up again when it is written.
    el.line = has_line && where.layout == layout_ ? where.index : -1;
    el.state = has_line ? HeldArrays::Element::as_read : HeldArrays::Element::none;
    el.value = v;
    el.valid = ok;
    if (keep_line && has_line) arrays_.keep_read_line(n, std::move(line));
    slot = static_cast<int>(compiled_slots_ + n);
    return true;
}

// The element an index ref stands for now, as calc_para names it: each
// index computed in turn, written as an integer at index_digits digits. An
// element of an array the loop never stores into is read from the store into
// held_[read] instead (slot stays -1) until the loop comes back to an index:
// a sweep that reads each element once holds nothing for them.
bool CompiledLoop::resolve(Engine& e, IndexRef& r, int& slot, int read) {
    uint32_t array = r.array;
    size_t name_size = arrays_.base(array).size();
    int64_t k = 0;
    const size_t last = r.groups.size() - 1;
    for (size_t g = 0; g <= last; ++g) {
        IndexGroup& group = r.groups[g];
        double v = 0.0;
        if (group.bare >= 0) {
            const HeldValue& h = held_[static_cast<size_t>(group.bare)];
            if (!h.valid) return false;  // the plan gives up on it
            v = h.value;
        } else if (!calc(e, group.index, v)) {
            return false;
        }
        size_t len = 0;
        if (!element_index(e, v, r.text.size(), k, len)) return false;
        name_size += len + 2;
        if (g < last) array = arrays_.row_of(array, k);
    }
    // The name base[k] within pn_buf.
    if (static_cast<int>(name_size) >= e.settings.pn_buf) return false;
    if (read >= 0 && arrays_.find(array, k) < 0) {
        // A loop that came back to an element holds them from then on.
        if (!arrays_.read_directly(array, k)) return new_element(e, array, r.output, k, slot);
        const ElementAhead& f = ahead_of(e, array, k);
        // The batch store's lines of names read are the statement path's to make.
        if (batch_ && f.line < 0) return false;
        if (f.line < 0 || f.noted) {
            held_[static_cast<size_t>(read)] = {f.value, f.noted};
            return true;
        }
        NumClass cls = num_other;
        bool has_line = false;
        ParamSlot where;
        double v = 0.0;
        const bool ok =
            element_number(e, arrays_.base(array), k, v, cls, where, has_line, nullptr) &&
            (cls == num_integer || cls == num_real);
        held_[static_cast<size_t>(read)] = {v, ok};
        return true;
    }
    const int n = arrays_.find(array, k);
    if (n >= 0) {
        slot = static_cast<int>(compiled_slots_) + n;
        return true;
    }
    return new_element(e, array, r.output, k, slot);
}

// The ref of c's indexed name read last: its reads in the order of the flat
// steps, which is the text path's (calcd reads a row's left operand, then its
// right; a function's arguments in turn).
int CompiledLoop::last_indexed_read(const Calc& c) {
    int last = -1;
    auto see = [&](const FlatPlan::Source& src) {
        if (src.kind != FlatPlan::Source::held) return;
        for (const auto& [at, ref] : c.indexed)
            if (c.reads[at].slot == src.index) last = static_cast<int>(ref);
    };
    for (const FlatPlan::Step& step : c.flat.steps) {
        if (step.op == 'f') {
            for (int i = 0; i < step.count; ++i)
                see(step.args[i]);
            continue;
        }
        see(step.a);
        if (!step.single) see(step.b);
    }
    return last;
}

// The indexed names first, as the statement path resolves them (the output's
// too) before it computes.
bool CompiledLoop::bind_elements(Engine& e, Calc& c) {
    if (c.out_ref >= 0 && !resolve(e, *refs_[static_cast<size_t>(c.out_ref)], c.out, -1))
        return false;
    for (const auto& [at, ref] : c.indexed) {
        const int read = c.reads[at].slot;
        int slot = -1;
        if (!resolve(e, *refs_[ref], slot, read)) return false;
        if (slot >= 0) {
            const HeldArrays::Element& el = arrays_[static_cast<size_t>(slot) - compiled_slots_];
            held_[static_cast<size_t>(read)] = {el.value, el.valid};
        }
    }
    return true;
}

void CompiledLoop::store_element(int slot, double raw, double held) {
    const size_t n = static_cast<size_t>(slot) - compiled_slots_;
    HeldArrays::Element& el = arrays_[n];
    el.value = held;
    el.valid = true;
    el.raw = raw;
    if (!el.dirty) {
        el.dirty = true;
        dirty_.push_back(static_cast<uint32_t>(n));
    }
}

}  // namespace qv
