// SPDX-License-Identifier: GPL-3.0-or-later
// The output-data table over the plot buffers and its column statistics.
#include "graph/output_table.h"

#include <algorithm>
#include <cstdio>

#include "graph/data_file.h"
#include "graph/graph_model.h"
#include "graph/plot_buffers.h"

namespace qv {

namespace {

std::string row_number(int r) {
    return std::to_string(r);
}

// At every point index, all kinds that have a point there have the same x.
bool shared_x(const PlotBuffers& p) {
    for (size_t i = 0;; ++i) {
        const double* first = nullptr;
        for (int k = 0; k < p.plt_cnt; ++k) {
            const size_t kk = static_cast<size_t>(k);
            if (static_cast<int>(i) >= p.plt_dcnt[kk]) continue;
            const double& x = p.plt_x[kk][i];
            // Compared bit for bit: a NaN never equals itself, so kinds
            // holding NaN x values get their own x columns.
            if (!first) {
                first = &x;
            } else if (!(*first == x)) {
                return false;
            }
        }
        if (!first) return true;
    }
}

}  // namespace

OutputTable fill_table(const PlotBuffers& p) {
    OutputTable t;
    int rows = 0;
    for (int k = 0; k < p.plt_cnt; ++k)
        rows = std::max(rows, p.plt_dcnt[static_cast<size_t>(k)]);
    bool one_x = shared_x(p);
    if (one_x) {
        // Names that read as x y x y ... would load back as pairs: such a
        // table is written in pairs from the start.
        std::vector<std::string> names{p.plt_xname};
        for (int k = 0; k < p.plt_cnt; ++k)
            names.push_back(p.plt_yname[static_cast<size_t>(k)]);
        one_x = !paired_names(names);
    }

    // The points of kind k in one of the buffers plt_x and plt_y.
    auto column = [&](const std::string& name, int k, const std::vector<PlotValues>& buffer) {
        TableColumn c{name, {}};
        const size_t kk = static_cast<size_t>(k);
        for (int i = 0; i < p.plt_dcnt[kk]; ++i) {
            const size_t ii = static_cast<size_t>(i);
            c.values.push_back({i + 1, buffer[kk][ii]});
        }
        return c;
    };
    if (one_x) {
        // The x of row r comes from the first kind that has a point there.
        TableColumn x{p.plt_xname, {}};
        for (int i = 0; i < rows; ++i) {
            for (int k = 0; k < p.plt_cnt; ++k) {
                const size_t kk = static_cast<size_t>(k);
                if (i < p.plt_dcnt[kk]) {
                    x.values.push_back({i + 1, p.plt_x[kk][static_cast<size_t>(i)]});
                    break;
                }
            }
        }
        t.columns.push_back(std::move(x));
        for (int k = 0; k < p.plt_cnt; ++k)
            t.columns.push_back(column(p.plt_yname[static_cast<size_t>(k)], k, p.plt_y));
    } else {
        for (int k = 0; k < p.plt_cnt; ++k) {
            t.columns.push_back(column(p.plt_xname, k, p.plt_x));
            t.columns.push_back(column(p.plt_yname[static_cast<size_t>(k)], k, p.plt_y));
        }
    }
    if (t.columns.empty()) t.columns.push_back({p.plt_xname, {}});

    const size_t cols = t.columns.size() + 1;
    t.cells.assign(static_cast<size_t>(rows) + 1, std::vector<std::string>(cols));
    for (int r = 1; r <= rows; ++r)
        t.cells[static_cast<size_t>(r)][0] = row_number(r);
    for (size_t c = 0; c < t.columns.size(); ++c) {
        t.cells[0][c + 1] = t.columns[c].name;
        for (const auto& v : t.columns[c].values)
            t.cells[static_cast<size_t>(v.row)][c + 1] = float_to_str(v.value);
    }
    return t;
}

ColumnStats column_stats(const OutputTable& t, int col) {
    ColumnStats s;
    if (col < 1 || col > static_cast<int>(t.columns.size())) return s;
    const TableColumn& c = t.columns[static_cast<size_t>(col - 1)];
    s.name = c.name;
    if (c.values.empty()) return s;
    // Strict comparisons: of equal extremes the earlier row is shown.
    const TableColumn::Value* hi = &c.values[0];
    const TableColumn::Value* lo = &c.values[0];
    for (const auto& v : c.values) {
        if (v.value > hi->value) hi = &v;
        if (v.value < lo->value) lo = &v;
    }
    auto text = [](const TableColumn::Value& v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.7E[%d]", v.value, v.row);
        return std::string(buf);
    };
    s.max = text(*hi);
    s.min = text(*lo);
    return s;
}

int clicked_column(const OutputTable& t, int col) {
    return std::min(std::max(col, 1), std::max(t.cols() - 1, 1));
}

std::string dcnt_text(const OutputTable& t) {
    return t.rows() <= 1 ? "0" : std::to_string(t.rows());
}

}  // namespace qv
