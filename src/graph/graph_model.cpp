// SPDX-License-Identifier: GPL-3.0-or-later
// Building the graph's description from a snapshot of the plot buffers.
#include "graph/graph_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace qv {

int color_index(int index) {
    return index >= 0 && index < color_count ? index : 0;
}

int color_index_of_value(uint32_t value) {
    for (int i = 0; i < color_count; ++i)
        if (color_table[static_cast<size_t>(i)].value == value) return i;
    return 0;
}

std::string chart_title(const PlotSnapshot& s) {
    std::string t = "Ｘ軸 = " + s.plt_xname + ",  Ｙ軸 = ";
    for (size_t k = 0; k < s.kinds.size(); ++k) {
        if (k > 0) t += ", ";
        t += s.kinds[k].name;
    }
    return t;
}

std::string axis_kind_names(const PlotSnapshot& s, int axis) {
    std::string names;
    for (const PlotKind& k : s.kinds) {
        if (k.axis != axis) continue;
        if (!names.empty()) names += ", ";
        names += k.name;
    }
    return names;
}

namespace {

// The kind's first grf_cnt points in ascending x (ties keep their order), as
// a series that sorts on insertion holds them. Points already in that order
// (the usual run over a growing x) need no order of their own.
ChartPoints kept_points(std::shared_ptr<const PlotKind> kind, int grf_cnt) {
    const size_t n = std::min(kind->x.size(), static_cast<size_t>(std::max(grf_cnt, 0)));
    const std::vector<double>& x = kind->x;
    // A NaN compares with nothing, so only a sort tells where it ends up.
    bool ascending = std::none_of(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n),
                                  [](double v) { return std::isnan(v); });
    for (size_t i = 1; ascending && i < n; ++i)
        ascending = !(x[i] < x[i - 1]);
    if (ascending) return ChartPoints(std::move(kind), n);
    auto order = std::make_shared<ChartPoints::Order>(n);
    for (size_t i = 0; i < n; ++i)
        (*order)[i] = static_cast<uint32_t>(i);
    std::stable_sort(order->begin(), order->end(),
                     [&x](uint32_t a, uint32_t b) { return x[a] < x[b]; });
    return ChartPoints(std::move(kind), std::move(order));
}

AxisId y_axis(int axis) {
    return axis == 1 ? AxisId::y2 : AxisId::y1;
}

constexpr double label_intervals = 5.0;
constexpr double range_pad = 0.03;       // share of the data's span added on each side
constexpr double several_decades = 2.0;  // log data this wide gets whole decades
// Integers below this are exact in a double: a grid of 1/inv with such an inv
// keeps its ends exact.
constexpr double exact_integers = 1e15;

double clamp_finite(double v) {
    constexpr double big = std::numeric_limits<double>::max();
    return std::clamp(v, -big, big);
}

void automatic_log_range(ChartAxis& ax, double lo, double hi, bool any) {
    if (!any) {
        lo = 1.0;
        hi = 10.0;
    }
    const double l0 = std::log10(lo), l1 = std::log10(hi);
    const double span = l1 - l0;
    if (span >= several_decades) {
        ax.min = std::pow(10.0, std::floor(l0 - span * range_pad));
        ax.max = std::pow(10.0, std::ceil(l1 + span * range_pad));
    } else {
        // Within a few decades the range follows the data, as a linear one does.
        const double pad = std::max(span * range_pad, 0.02);
        ax.min = std::pow(10.0, l0 - pad);
        ax.max = std::pow(10.0, l1 + pad);
    }
    if (!(ax.min > 0.0)) ax.min = std::numeric_limits<double>::denorm_min();
    if (!std::isfinite(ax.max)) ax.max = std::numeric_limits<double>::max();
    if (!usable_axis_range(true, ax.min, ax.max)) {
        ax.min = lo / 2;
        ax.max = hi * 2;
    }
}

// A range that holds lo..hi with a little room (linear), or whole decades (log).
void automatic_range(ChartAxis& ax, double lo, double hi, bool any) {
    if (ax.log) {
        automatic_log_range(ax, lo, hi, any);
        return;
    }
    if (!any) {
        lo = 0.0;
        hi = 1.0;
    }
    const double magnitude = std::max(std::fabs(lo), std::fabs(hi));
    if (!usable_axis_range(false, lo, hi)) {
        // One value (or values closer than double can tell): a tenth of it around.
        const double pad = magnitude == 0.0 ? 1.0 : magnitude * 0.1;
        lo -= pad;
        hi += pad;
    } else {
        // Points on the extremes keep their whole marker inside the plot.
        // Half of each end first: the span of extreme values would overflow.
        const double pad = (hi / 2 - lo / 2) * 2 * range_pad;
        lo -= pad;
        hi += pad;
    }
    lo = clamp_finite(lo);
    hi = clamp_finite(hi);
    const double step = nice_step((hi / 2 - lo / 2) / (label_intervals / 2));
    ax.step = step;
    // The ends on a tenth of the label step: close to the points, yet round.
    // Below 1 it is divided by its whole inverse, so 4.1 stays 4.1.
    const double fine = step / 10.0;
    const double inv = fine < 1.0 && 1.0 / fine < exact_integers ? std::round(1.0 / fine) : 0.0;
    auto on_grid = [&](double n) { return inv > 0.0 ? n / inv : n * fine; };
    ax.min = clamp_finite(on_grid(std::floor(inv > 0.0 ? lo * inv : lo / fine)));
    ax.max = clamp_finite(on_grid(std::ceil(inv > 0.0 ? hi * inv : hi / fine)));
    if (!usable_axis_range(false, ax.min, ax.max)) {
        ax.min = lo;
        ax.max = hi;
    }
}

// A stored manual range the axis can show: finite, maximum above minimum, and
// above 0 on a log axis. Another one is drawn as an automatic range.
bool usable_range(const AxisFields& f) {
    return usable_axis_range(f.log == 1, f.min, f.max);
}

bool drawable(double v, bool log) {
    return std::isfinite(v) && (!log || v > 0.0);
}

// Those of the kept points both axes can show: the kept list itself when
// that is all of them.
ChartPoints drawn_points(const ChartPoints& kept, bool xlog, bool ylog) {
    if (kept.empty()) return kept;
    const PlotKind& v = *kept.values();
    auto shown = [&](size_t j) { return drawable(v.x[j], xlog) && drawable(v.y[j], ylog); };
    size_t first_out = 0;
    while (first_out < kept.size() && shown(kept.place(first_out)))
        ++first_out;
    if (first_out == kept.size()) return kept;
    auto order = std::make_shared<ChartPoints::Order>();
    order->reserve(kept.size() - 1);
    for (size_t i = 0; i < kept.size(); ++i)
        if (const size_t j = kept.place(i); i < first_out || (i > first_out && shown(j)))
            order->push_back(static_cast<uint32_t>(j));
    order->shrink_to_fit();
    return ChartPoints(kept.values(), std::move(order));
}

}  // namespace

void lay_out(ChartDesc& d, const AxisSettings& a) {
    for (AxisId id : all_axes) {
        ChartAxis& ax = d.axis(id);
        const AxisFields f = axis_fields(a, id);
        ax.id = id;
        ax.log = f.log == 1;
        ax.manual = f.manual == 1 && usable_range(f);
        ax.refused = f.manual == 1 && !ax.manual;
        ax.used = id == AxisId::x;
    }
    const bool xlog = d.axis(AxisId::x).log;
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::array<double, 3> lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    d.left_out = 0;
    for (ChartSeries& s : d.series) {
        const AxisId yid = y_axis(s.axis);
        d.axis(yid).used = true;
        const bool ylog = d.axis(yid).log;
        s.points = drawn_points(s.kept, xlog, ylog);
        for (const ChartPoint p : s.points) {
            auto widen = [&](AxisId id, double v) {
                const size_t i = static_cast<size_t>(id);
                lo[i] = std::min(lo[i], v);
                hi[i] = std::max(hi[i], v);
            };
            widen(AxisId::x, p.x);
            widen(yid, p.y);
        }
        s.left_out = static_cast<int>(s.kept.size() - s.points.size());
        d.left_out += s.left_out;
    }
    for (AxisId id : all_axes) {
        ChartAxis& ax = d.axis(id);
        const size_t i = static_cast<size_t>(id);
        const std::optional<ValueRange>& view = d.view[i];
        ax.zoomed = view && usable_axis_range(ax.log, view->min, view->max);
        if (ax.zoomed) {
            ax.min = view->min;
            ax.max = view->max;
        } else if (ax.manual) {
            const AxisFields f = axis_fields(a, id);
            ax.min = f.min;
            ax.max = f.max;
        } else {
            automatic_range(ax, lo[i], hi[i], lo[i] <= hi[i]);
        }
        ax.ticks = axis_ticks(ax.log, ax.min, ax.max, ax.room);
    }
}

std::string range_note(const ChartDesc& d) {
    static const char* const names[] = {"Ｘ軸", "Ｙ１軸", "Ｙ２軸"};
    std::string axes;
    for (AxisId id : all_axes) {
        if (!d.axis(id).refused) continue;
        if (!axes.empty()) axes += "、";
        axes += names[static_cast<size_t>(id)];
    }
    return axes.empty() ? "" : "手動範囲が不正なため自動設定で描きました: " + axes;
}

void set_tick_room(ChartDesc& d, AxisId id, int room) {
    ChartAxis& ax = d.axis(id);
    ax.room = std::clamp(room, 2, tick_limit);
    ax.ticks = axis_ticks(ax.log, ax.min, ax.max, ax.room);
}

bool zoom_axis(ChartDesc& d, AxisId id, double u0, double u1, const AxisSettings& a) {
    if (!std::isfinite(u0) || !std::isfinite(u1)) return false;
    if (u1 < u0) std::swap(u0, u1);
    const ChartAxis& ax = d.axis(id);
    const ValueRange r{ax.value(u0), ax.value(u1)};
    if (!usable_axis_range(ax.log, r.min, r.max)) return false;
    d.view[static_cast<size_t>(id)] = r;
    lay_out(d, a);
    return true;
}

void reset_view(ChartDesc& d, const AxisSettings& a) {
    d.view = {};
    lay_out(d, a);
}

ChartDesc build_chart(const PlotSnapshot& s, const AxisSettings& a, int grf_cnt) {
    PlotSnapshot copy = s;
    return build_chart(std::move(copy), a, grf_cnt);
}

ChartDesc build_chart(PlotSnapshot&& s, const AxisSettings& a, int grf_cnt) {
    ChartDesc d;
    d.title = chart_title(s);
    d.dat_fname = s.dat_fname;
    for (size_t k = 0; k < s.kinds.size(); ++k) {
        auto kind = std::make_shared<const PlotKind>(std::move(s.kinds[k]));
        if (static_cast<long long>(kind->x.size()) > std::max(grf_cnt, 0)) {
            d.overflow_kinds.push_back(static_cast<int>(k));
        }
        ChartSeries ser;
        ser.kind = static_cast<int>(k);
        ser.name = kind->name;
        ser.color = color_index(kind->color);
        ser.axis = kind->axis == 1 ? 1 : 0;
        ser.kept = kept_points(std::move(kind), grf_cnt);
        d.series.push_back(std::move(ser));
    }
    lay_out(d, a);
    return d;
}

std::optional<int> clicked_kind(const PlotSnapshot& now, const ChartSeries& s) {
    const size_t own = static_cast<size_t>(s.kind);
    if (s.kind >= 0 && own < now.kinds.size() && now.kinds[own].name == s.name) return s.kind;
    for (size_t k = 0; k < now.kinds.size(); ++k)
        if (now.kinds[k].name == s.name) return static_cast<int>(k);
    return std::nullopt;
}

void replot_series(ChartDesc& d, size_t s, const PlotKind& kind, int color, int axis,
                   int point_size, int grf_cnt, const AxisSettings& a) {
    if (s >= d.series.size()) return;
    ChartSeries& ser = d.series[s];
    ser.color = color_index(color);
    ser.axis = axis == 1 ? 1 : 0;
    ser.point_size = point_size;
    ser.kept = kept_points(std::make_shared<const PlotKind>(kind), grf_cnt);
    lay_out(d, a);
}

void store_right_range(const ChartDesc& d, AxisSettings& a) {
    const ChartAxis& right = d.axis(AxisId::y2);
    if (right.manual || right.zoomed) {
        a.yrm1 = 1;
        a.ymax1 = right.max;
        a.ymin1 = right.min;
    } else {
        a.yrm1 = 0;
    }
}

void read_chart_ranges(const ChartDesc& d, AxisSettings& a) {
    for (AxisId id : all_axes) {
        AxisFields f = axis_fields(a, id);
        f.max = d.axis(id).max;
        f.min = d.axis(id).min;
    }
}

std::string float_to_str(double v) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    std::string t = buf;
    // "1.5E+20" -> "1.5E20", "1E-05" -> "1E-5"
    const size_t e = t.find('E');
    if (e == std::string::npos) return t;
    std::string mant = t.substr(0, e);
    std::string exp = t.substr(e + 1);
    const bool neg = exp[0] == '-';
    exp.erase(0, 1);
    exp.erase(0, std::min(exp.find_first_not_of('0'), exp.size() - 1));
    return mant + "E" + (neg ? "-" : "") + exp;
}

}  // namespace qv
