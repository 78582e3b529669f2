// SPDX-License-Identifier: GPL-3.0-or-later
// The output-data table: what the grid of the output-data window shows over
// the plot buffers, and the statistics of one of its columns.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct PlotBuffers;

// One value column of the table (grid column 1 on): its name and, for each
// row that holds a value, the row and the value.
struct TableColumn {
    std::string name;
    struct Value {
        int row;
        double value;
    };
    std::vector<Value> values;
};

// cells[row][column]: row 0 the names, column 0 the row numbers, then one
// column per entry of columns (grid column c is columns[c - 1]).
struct OutputTable {
    std::vector<std::vector<std::string>> cells;
    std::vector<TableColumn> columns;
    bool loaded = false;  // filled from a data file rather than from plot()

    int rows() const { return static_cast<int>(cells.size()); }
    int cols() const { return cells.empty() ? 0 : static_cast<int>(cells[0].size()); }
};

// The table over the plot buffers (on creation of the window and by 更新),
// its numbers written by float_to_str (graph/graph_model.h).
//
// Layout. When every kind's point i has the same x as every other kind's
// point i, there is one x column (named plt_xname) and one column per kind,
// one row per point index up to the largest count; a kind with fewer points
// leaves empty cells below its last point. When the kinds' x values differ at
// some index, one x column would pair points with the wrong x, so each kind
// gets its own pair of columns (plt_xname, then the kind's name), again with
// empty cells below a shorter kind. Nothing is dropped either way. Kinds
// whose names would make a single-x header read as pairs (x, a, x, b) get
// the pairs too, so that a saved table always loads back as it was.
OutputTable fill_table(const PlotBuffers& p);

// Statistics of grid column col (1 = the first value column): the name, the
// first strict maximum and minimum as "%.7E[%d]" with the row of the value;
// empty texts when the column holds no value.
struct ColumnStats {
    std::string name, max, min;
};
ColumnStats column_stats(const OutputTable& t, int col);

// The column whose statistics a click on grid column col shows: the row
// number column stands for the first value column.
int clicked_column(const OutputTable& t, int col);

// Label_dcnt: "0" without points, else the number of grid rows (the name row
// included).
std::string dcnt_text(const OutputTable& t);

}  // namespace qv
