// SPDX-License-Identifier: GPL-3.0-or-later
// ParamArea: the parameter lines with their name index, counters and lock.
#include "core/param_area.h"

#include <algorithm>

#include "core/text_util.h"

namespace qv {

namespace {
// Whether two lines define the same name, as param_line_name would say,
// without building either name: a value written over its own line is the
// common case.
bool same_line_name(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && is_blank(a[i]))
            ++i;
        while (j < b.size() && is_blank(b[j]))
            ++j;
        const bool a_end = i == a.size() || a[i] == '=';
        const bool b_end = j == b.size() || b[j] == '=';
        if (a_end || b_end) return a_end && b_end;
        if (a[i] != b[j]) return false;
        ++i;
        ++j;
    }
}
}  // namespace

std::string param_line_name(std::string_view line) {
    std::string name;
    for (char c : line) {
        if (c == '=') break;
        if (!is_blank(c)) name += c;
    }
    return name;
}

bool param_line_value(std::string_view line, std::string& value) {
    value.clear();
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    value.reserve(line.size() - eq);
    for (char c : line.substr(eq + 1))
        if (!is_blank(c)) value += c;
    return true;
}

namespace {

// k in its shortest integer text, within 18 digits so the value fits.
bool shortest_integer(std::string_view digits, int64_t& k) {
    const bool minus = !digits.empty() && digits[0] == '-';
    if (minus) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 18 || (digits[0] == '0' && (digits.size() > 1 || minus)))
        return false;
    k = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        k = k * 10 + (c - '0');
    }
    if (minus) k = -k;
    return true;
}

}  // namespace

bool element_name(std::string_view name, ElementName& out) {
    // base '[' digits ']': at least one character of each
    if (name.size() < 4 || name.back() != ']') return false;
    const size_t open = name.find('[');
    if (open == 0 || open == std::string_view::npos) return false;
    if (name.substr(0, open).find(']') != std::string_view::npos) return false;
    // A name of several indices (m[1][2]) is an element of its row (m[1]),
    // whose indices are in their shortest texts too.
    size_t last = open;
    int64_t k = 0;
    for (size_t at = open; at < name.size();) {
        const size_t close = name.find(']', at);
        if (name[at] != '[' || close == std::string_view::npos) return false;
        if (!shortest_integer(name.substr(at + 1, close - at - 1), k)) return false;
        last = at;
        at = close + 1;
    }
    out.base = name.substr(0, last);
    out.index = k;
    return true;
}

IndexMap* ParamTable::elements_of(std::string_view base) const {
    if (last_.base && *last_.base == base) return last_.elements;
    auto it = elements_.find(base);
    if (it == elements_.end()) it = elements_.emplace(std::string(base), IndexMap{}).first;
    // Nodes stay where they are until the map is cleared.
    last_.base = &it->first;
    last_.elements = &it->second;
    return last_.elements;
}

void ParamTable::index_line(std::string name, size_t i) const {
    ElementName el;
    if (element_name(name, el)) {
        elements_of(el.base)->add(el.index, i);
    } else {
        index_.try_emplace(std::move(name), i);
    }
}

uint64_t ParamTable::new_layout() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void ParamTable::set_lines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    noted_.assign(lines_.size(), Noted{});
    index_valid_ = false;
    layout_ = new_layout();
}

void ParamTable::append(std::string line) {
    if (index_valid_) index_line(param_line_name(line), lines_.size());
    lines_.push_back(std::move(line));
    noted_.emplace_back();
}

void ParamTable::append_element(std::string line, std::string_view base, int64_t index) {
    if (index_valid_) elements_of(base)->add(index, lines_.size());
    lines_.push_back(std::move(line));
    noted_.emplace_back();
}

void ParamTable::reserve(size_t lines) {
    // Doubling, so that many small batches stay linear.
    if (lines <= lines_.capacity()) return;
    lines = std::max(lines, 2 * lines_.capacity());
    lines_.reserve(lines);
    noted_.reserve(lines);
}

void ParamTable::replace(size_t i, std::string line) {
    if (!same_line_name(lines_[i], line)) {
        index_valid_ = false;
        layout_ = new_layout();
    }
    lines_[i] = std::move(line);
    noted_[i] = Noted{};
}

void ParamTable::clear() {
    lines_.clear();
    noted_.clear();
    index_.clear();
    elements_.clear();
    last_.base = nullptr;
    index_valid_ = true;
    layout_ = new_layout();
}

void ParamTable::rebuild() const {
    index_.clear();
    elements_.clear();
    last_.base = nullptr;
    for (size_t i = 0; i < lines_.size(); ++i)
        index_line(param_line_name(lines_[i]), i);
    index_valid_ = true;
}

int ParamTable::find(std::string_view name) const {
    if (!index_valid_) rebuild();
    ElementName el;
    if (element_name(name, el)) return find_element(el.base, el.index);
    const auto it = index_.find(name);
    return it == index_.end() ? -1 : static_cast<int>(it->second);
}

const IndexMap& ParamTable::elements(std::string_view base) const {
    if (!index_valid_) rebuild();
    return *elements_of(base);
}

int ParamTable::find_element(std::string_view base, int64_t index) const {
    if (!index_valid_) rebuild();
    return elements_of(base)->find(index);
}

std::vector<std::string> ParamArea::lines() const {
    return read([](const ParamTable& t) { return t.lines(); });
}

void ParamArea::set_lines(std::vector<std::string> lines) {
    write([&](ParamTable& t) { t.set_lines(std::move(lines)); });
}

void ParamArea::append(std::string line) {
    write([&](ParamTable& t) { t.append(std::move(line)); });
}

void ParamArea::clear() {
    write([](ParamTable& t) { t.clear(); });
}

size_t ParamArea::size() const {
    return read([](const ParamTable& t) { return t.size(); });
}

bool ParamArea::modified() const {
    std::lock_guard lock(mutex_);
    return modified_;
}

void ParamArea::set_modified(bool m) {
    std::lock_guard lock(mutex_);
    modified_ = m;
}

}  // namespace qv
