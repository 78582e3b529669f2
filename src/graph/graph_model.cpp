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
// a series that sorts on insertion holds them.
std::vector<ChartPoint> kept_points(const PlotKind& kind, int grf_cnt) {
    const size_t n = std::min(kind.x.size(), static_cast<size_t>(std::max(grf_cnt, 0)));
    std::vector<ChartPoint> pts(n);
    for (size_t i = 0; i < n; ++i)
        pts[i] = {kind.x[i], kind.y[i], static_cast<int>(i)};
    std::stable_sort(pts.begin(), pts.end(),
                     [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
    return pts;
}

AxisId y_axis(int axis) {
    return axis == 1 ? AxisId::y2 : AxisId::y1;
}

// 1, 2 or 5 times a power of ten, the smallest not below raw.
double nice_step(double raw) {
    if (!(raw > 0.0) || !std::isfinite(raw)) return 1.0;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw * (1.0 - 1e-12)) return m * p;
    return 10.0 * p;
}

constexpr double label_intervals = 5.0;
constexpr double range_pad = 0.03;  // share of the data's span added on each side

// A range that holds lo..hi with a little room (linear), or whole decades (log).
void automatic_range(ChartAxis& ax, double lo, double hi, bool any) {
    if (ax.log) {
        if (!any) {
            lo = 1.0;
            hi = 10.0;
        }
        ax.min = std::pow(10.0, std::floor(std::log10(lo) - range_pad));
        ax.max = std::pow(10.0, std::ceil(std::log10(hi) + range_pad));
        if (!(ax.max > ax.min)) ax.max = ax.min * 10.0;
        return;
    }
    if (!any) {
        lo = 0.0;
        hi = 1.0;
    }
    if (hi == lo) {
        const double pad = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
        lo -= pad;
        hi += pad;
    } else {
        // Points on the extremes keep their whole marker inside the plot.
        const double pad = (hi - lo) * range_pad;
        lo -= pad;
        hi += pad;
    }
    const double step = nice_step((hi - lo) / label_intervals);
    ax.step = step;
    // The ends on a tenth of the label step: close to the points, yet round.
    // Below 1 it is divided by its whole inverse, so 4.1 stays 4.1.
    const double fine = step / 10.0;
    const double inv = fine < 1.0 ? std::round(1.0 / fine) : 0.0;
    auto on_grid = [&](double n) { return inv > 0.0 ? n / inv : n * fine; };
    ax.min = on_grid(std::floor(inv > 0.0 ? lo * inv : lo / fine));
    ax.max = on_grid(std::ceil(inv > 0.0 ? hi * inv : hi / fine));
    if (!(ax.max > ax.min)) ax.max = ax.min + step;  // beyond double's resolution
}

// A stored manual range the axis can show: finite, maximum above minimum, and
// above 0 on a log axis. Another one is drawn as an automatic range.
bool usable_range(const AxisFields& f) {
    return std::isfinite(f.min) && std::isfinite(f.max) && f.max > f.min &&
           (f.log == 0 || f.min > 0.0);
}

bool drawable(double v, bool log) {
    return std::isfinite(v) && (!log || v > 0.0);
}

}  // namespace

void lay_out(ChartDesc& d, const AxisSettings& a) {
    for (AxisId id : all_axes) {
        ChartAxis& ax = d.axis(id);
        const AxisFields f = axis_fields(a, id);
        ax.id = id;
        ax.log = f.log == 1;
        ax.manual = f.manual == 1 && usable_range(f);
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
        s.points.clear();
        s.points.reserve(s.kept.size());
        for (const ChartPoint& p : s.kept) {
            if (!drawable(p.x, xlog) || !drawable(p.y, ylog)) continue;
            s.points.push_back(p);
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
        if (ax.manual) {
            const AxisFields f = axis_fields(a, id);
            ax.min = f.min;
            ax.max = f.max;
            ax.step = nice_step((ax.max - ax.min) / label_intervals);
        } else {
            automatic_range(ax, lo[i], hi[i], lo[i] <= hi[i]);
        }
    }
}

ChartDesc build_chart(const PlotSnapshot& s, const AxisSettings& a, int grf_cnt) {
    ChartDesc d;
    d.title = chart_title(s);
    d.dat_fname = s.dat_fname;
    for (size_t k = 0; k < s.kinds.size(); ++k) {
        const PlotKind& kind = s.kinds[k];
        if (static_cast<long long>(kind.x.size()) > std::max(grf_cnt, 0)) {
            d.overflow_kinds.push_back(static_cast<int>(k));
        }
        ChartSeries ser;
        ser.kind = static_cast<int>(k);
        ser.name = kind.name;
        ser.color = color_index(kind.color);
        ser.axis = kind.axis == 1 ? 1 : 0;
        ser.kept = kept_points(kind, grf_cnt);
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
    ser.kept = kept_points(kind, grf_cnt);
    lay_out(d, a);
}

void store_right_range(const ChartDesc& d, AxisSettings& a) {
    const ChartAxis& right = d.axis(AxisId::y2);
    if (right.manual) {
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
