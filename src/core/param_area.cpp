// SPDX-License-Identifier: GPL-3.0-or-later
// ParamArea: the parameter lines with their name index, counters and lock.
#include "core/param_area.h"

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
    if (index_valid_) index_.try_emplace(param_line_name(line), lines_.size());
    lines_.push_back(std::move(line));
    noted_.emplace_back();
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
    index_valid_ = true;
    layout_ = new_layout();
}

void ParamTable::rebuild() const {
    index_.clear();
    index_.reserve(lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i)
        index_.try_emplace(param_line_name(lines_[i]), i);
    index_valid_ = true;
}

int ParamTable::find(std::string_view name) const {
    if (!index_valid_) rebuild();
    const auto it = index_.find(name);
    return it == index_.end() ? -1 : static_cast<int>(it->second);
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
