// SPDX-License-Identifier: GPL-3.0-or-later
// The graph as a description: what a drawing of the plot buffers shows (title,
// axes, one series per plot kind), computed here and only drawn by the window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graph/axis_settings.h"
#include "graph/axis_ticks.h"
#include "graph/plot_buffers.h"

namespace qv {

// The colour table: index as stored in plt_color, the colour value in the
// 0x00BBGGRR form the plot-options dialog exchanges, and the colour's name.
struct PlotColor {
    uint32_t value;
    uint8_t r, g, b;
    const char* name;
};
inline constexpr int color_count = 6;
inline constexpr std::array<PlotColor, color_count> color_table = {{
    {0x0000FF, 255, 0, 0, "赤"},
    {0x000000, 0, 0, 0, "黒"},
    {0xFF0000, 0, 0, 255, "青"},
    {0x008000, 0, 128, 0, "緑"},
    {0x00FFFF, 255, 255, 0, "黄"},
    {0x800080, 128, 0, 128, "紫"},
}};

// An index outside the table is drawn as index 0 (red).
int color_index(int index);
// The index of a colour value; any value outside the table gives 0.
int color_index_of_value(uint32_t value);

inline constexpr int default_point_size = 3;  // pixels, set by every full drawing

// A point as drawn, with its place in the kind's buffer.
struct ChartPoint {
    double x = 0.0, y = 0.0;
    int index = 0;
};

// A list of a kind's points read in place from the kind's values: the i-th
// is the pair at place order[i], or at place i when the points stand in that
// order already. Copies share the values and the order, so a description
// costs no more than its snapshot, plus 4 bytes a point where the order is
// not the values' own.
class ChartPoints {
  public:
    using Order = std::vector<uint32_t>;

    ChartPoints() = default;
    // The first count points of values, in their own order.
    ChartPoints(std::shared_ptr<const PlotKind> values, size_t count)
        : values_(std::move(values)), count_(count) {}
    // The points at the places order names.
    ChartPoints(std::shared_ptr<const PlotKind> values, std::shared_ptr<const Order> order)
        : values_(std::move(values)), order_(std::move(order)), count_(order_->size()) {}

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The place in the kind's values of the i-th point.
    size_t place(size_t i) const { return order_ ? (*order_)[i] : i; }
    ChartPoint operator[](size_t i) const {
        const size_t j = place(i);
        return {values_->x[j], values_->y[j], static_cast<int>(j)};
    }
    ChartPoint back() const { return (*this)[count_ - 1]; }
    const std::shared_ptr<const PlotKind>& values() const { return values_; }

    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ChartPoint;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ChartPoint;
        iterator(const ChartPoints* list, size_t i) : list_(list), i_(i) {}
        ChartPoint operator*() const { return (*list_)[i_]; }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }
        bool operator!=(const iterator& o) const { return i_ != o.i_; }

      private:
        const ChartPoints* list_;
        size_t i_;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, count_}; }

  private:
    std::shared_ptr<const PlotKind> values_;
    std::shared_ptr<const Order> order_;  // null: places 0 .. count-1
    size_t count_ = 0;
};

// One plot kind on the chart: its own series, so a click always reaches its
// own kind and point, even when kinds share a colour.
struct ChartSeries {
    int kind = 0;
    std::string name;  // plt_yname, by which a click finds the kind again
    int color = 0;     // colour table index (always 0 to 5)
    int axis = 0;      // 0 left (Y1), 1 right (Y2)
    int point_size = default_point_size;
    ChartPoints kept;    // the first grf_cnt points, in ascending x
    ChartPoints points;  // those drawn: kept less what a log axis cannot show
    int left_out = 0;    // kept points a log axis cannot show (0 or negative)
};

// Ticks an axis gets when the window has not said how many fit.
inline constexpr int default_tick_room = 8;

// An axis as drawn: its scale and the range it shows, with its ticks.
struct ChartAxis {
    AxisId id = AxisId::x;
    bool log = false;
    bool manual = false;   // the stored manual range is applied
    bool refused = false;  // a manual range is set but cannot be drawn: automatic instead
    bool zoomed = false;   // the range is the part of the picture the user zoomed to
    bool used = true;      // some series is attached to it (the x axis always is)
    double min = 0.0, max = 1.0;
    double step = 0.2;             // rounding of an automatic linear range
    int room = default_tick_room;  // the most ticks the axis has space for
    std::vector<AxisTick> ticks;

    // The place of v along the axis, 0 at min and 1 at max.
    double unit(double v) const { return axis_unit(log, min, max, v); }
    double value(double u) const { return axis_value(log, min, max, u); }
};

// A range of values of one axis.
struct ValueRange {
    double min = 0.0, max = 1.0;
};

struct ChartDesc {
    std::string title;
    std::string dat_fname;
    std::array<ChartAxis, 3> axes;  // by AxisId
    std::vector<ChartSeries> series;
    std::vector<int> overflow_kinds;                // kinds holding more than grf_cnt points
    int left_out = 0;                               // over all series
    std::array<std::optional<ValueRange>, 3> view;  // a zoomed or panned axis, by AxisId
    bool lines = false;                             // lines join each series' points in x order
    bool legend = false;                            // a legend names the series
    // The size of a picture saved to a file, in pixels (0: the window's), and
    // the resolution recorded in it (0: the screen's).
    int image_width = 0, image_height = 0, image_dpi = 0;

    ChartAxis& axis(AxisId a) { return axes[static_cast<size_t>(a)]; }
    const ChartAxis& axis(AxisId a) const { return axes[static_cast<size_t>(a)]; }
};

// "Ｘ軸 = " x name ",  Ｙ軸 = " and the y names of all kinds, separated by ", ".
std::string chart_title(const PlotSnapshot& s);

// The y names of the kinds on one axis (0 left, 1 right), separated by ", ".
std::string axis_kind_names(const PlotSnapshot& s, int axis);

// The drawing of the buffers under the axis settings: each kind with its first
// grf_cnt points. The description reads the points from the snapshot's
// values, which a snapshot given to keep hands over without a copy.
ChartDesc build_chart(const PlotSnapshot& s, const AxisSettings& a, int grf_cnt);
ChartDesc build_chart(PlotSnapshot&& s, const AxisSettings& a, int grf_cnt);

// Works out, after the series changed, which points each axis can show and the
// range of every axis (the manual ones from a, the others from the points).
void lay_out(ChartDesc& d, const AxisSettings& a);

// The panel's note on manual ranges the drawing could not apply
// ("手動範囲が不正なため自動設定で描きました: Ｘ軸"), or "".
std::string range_note(const ChartDesc& d);

// Recomputes the ticks of axis id for room ticks at most.
void set_tick_room(ChartDesc& d, AxisId id, int room);

// Zoom and pan: axis id shows the part from place u0 to place u1 of what it
// shows now (0 its minimum, 1 its maximum; beyond them pans). False, and
// nothing changes, when that part is narrower than the axis can draw or
// leaves the values it can show.
bool zoom_axis(ChartDesc& d, AxisId id, double u0, double u1, const AxisSettings& a);
// Back to the full drawing: no axis zoomed.
void reset_view(ChartDesc& d, const AxisSettings& a);

// The kind a click on series s of the drawing belongs to in the buffers now:
// the series' own kind while it still holds that name, else the first kind of
// that name; none when the buffers were emptied or refilled meanwhile.
std::optional<int> clicked_kind(const PlotSnapshot& now, const ChartSeries& s);

// Re-plots series s with the current points of kind (up to grf_cnt), in the
// chosen colour index, on the chosen axis and with the chosen point size.
void replot_series(ChartDesc& d, size_t s, const PlotKind& kind, int color, int axis,
                   int point_size, int grf_cnt, const AxisSettings& a);

// After a click's re-plot: a right axis on a manual range (or zoomed) stores
// its range back (yrm1 1, ymax1, ymin1); otherwise yrm1 becomes 0.
void store_right_range(const ChartDesc& d, AxisSettings& a);

// The ranges a drawing shows, automatic ones included, into the settings'
// maxima and minima (the axis dialog opened while the graph is shown).
void read_chart_ranges(const ChartDesc& d, AxisSettings& a);

// A value as the shortest general decimal text of up to 15 significant digits
// ("1.25", "1E-5", "-3E20").
std::string float_to_str(double v);

}  // namespace qv
