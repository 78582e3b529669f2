// SPDX-License-Identifier: GPL-3.0-or-later
// Tick positions and labels of the graph's axes.
#include "graph/axis_ticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace qv {

namespace {

// Half of each end first: max - min of ends near the largest double would
// overflow, half of it does not.
double half_span(double min, double max) {
    return max / 2 - min / 2;
}

// Ranges narrower than this share of their magnitude hold too few distinct
// doubles to draw.
constexpr double least_relative_width = 8 * std::numeric_limits<double>::epsilon();

enum class LabelStyle { Plain, Exponent };

// "1.5e-05" -> "1.5e-5", "2e+300" -> "2e300".
std::string tidy_exponent(std::string t) {
    const size_t e = t.find('e');
    if (e == std::string::npos) return t;
    std::string exp = t.substr(e + 1);
    const bool neg = !exp.empty() && exp[0] == '-';
    if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) exp.erase(0, 1);
    exp.erase(0, std::min(exp.find_first_not_of('0'), exp.size() - 1));
    return t.substr(0, e) + "e" + (neg ? "-" : "") + exp;
}

std::string format(double v, LabelStyle style, int digits) {
    char buf[64];
    if (style == LabelStyle::Plain) {
        std::snprintf(buf, sizeof buf, "%.*f", digits, v);
        std::string t = buf;
        // Zero as the others of its axis show it ("0.0"), never "-0.0".
        if (t[0] == '-' && t.find_first_not_of("-0.") == std::string::npos) t.erase(0, 1);
        return t;
    }
    if (v == 0.0) return "0";
    std::snprintf(buf, sizeof buf, "%.*e", digits, v);
    return tidy_exponent(buf);
}

// Plain decimals while every value lies within 1e-4 and 1e6 (and needs at
// most 15 decimals); otherwise mantissa and exponent.
LabelStyle style_for(const std::vector<double>& values, int decimals) {
    for (double v : values) {
        const double a = std::fabs(v);
        if (a != 0.0 && (a < 1e-4 || a >= 1e6)) return LabelStyle::Exponent;
    }
    return decimals <= 15 ? LabelStyle::Plain : LabelStyle::Exponent;
}

// Labels of ticks whose spacing is step (linear ticks): as many digits as
// the step needs, the same for every label; more while two labels collide.
std::vector<AxisTick> label_linear(const std::vector<double>& values, double step) {
    const int step_exp = static_cast<int>(std::floor(std::log10(step) + 1e-9));
    const int decimals = std::max(0, -step_exp);
    const LabelStyle style = style_for(values, decimals);
    double largest = 0.0;
    for (double v : values)
        largest = std::max(largest, std::fabs(v));
    int digits =
        style == LabelStyle::Plain
            ? decimals
            : std::clamp(static_cast<int>(std::floor(std::log10(largest))) - step_exp, 0, 16);
    std::vector<AxisTick> out;
    for (;; ++digits) {
        out.clear();
        bool distinct = true;
        for (double v : values) {
            AxisTick t{v, format(v, style, digits)};
            if (!out.empty() && out.back().label == t.label) distinct = false;
            out.push_back(std::move(t));
        }
        if (distinct || digits >= 17) break;
    }
    return out;
}

std::vector<double> linear_values(double min, double max, int max_ticks, double& step) {
    std::vector<double> v;
    // A tick a rounding error beyond an end still counts as on it.
    constexpr double on_end = 1e-12;
    // In units of the step, a rounding error grows with the multiple.
    auto up = [&](double q) { return std::ceil(q - std::max(1.0, std::fabs(q)) * on_end); };
    auto down = [&](double q) { return std::floor(q + std::max(1.0, std::fabs(q)) * on_end); };
    auto count = [&](double s) { return down(max / s) - up(min / s) + 1; };
    // The finest round step whose ticks fit: from a third of the even share
    // up through 1, 2, 5, 10, ... (a few steps at most).
    const double share = half_span(min, max) / (max_ticks / 2.0);
    step = nice_step(share / 3);
    for (int i = 0; i < 6 && !(count(step) <= max_ticks); ++i)
        step = nice_step(step * 1.5);
    if (!(count(step) <= max_ticks)) step = nice_step(share);
    const double first = up(min / step);
    const double last = down(max / step);
    if (!std::isfinite(first) || !std::isfinite(last) || last < first) return v;
    // At most max_ticks + 1 by the choice of step; the bound holds even where
    // rounding says otherwise.
    // A counted loop: past double's integers first + i stands still, and a
    // loop on n itself would never end.
    for (int i = 0; i <= max_ticks + 1 && first + i <= last; ++i) {
        const double value = (first + i) * step;
        // A tick a rounding error outside the range is the end's own.
        constexpr double at_end = 1e-6;
        // (and the last bits of the ends' own precision).
        constexpr double ulps = 4 * std::numeric_limits<double>::epsilon();
        if (value < min - step * at_end - std::fabs(min) * ulps ||
            value > max + step * at_end + std::fabs(max) * ulps)
            continue;
        if (!v.empty() && !(value > v.back())) break;  // n beyond double's integers
        v.push_back(value);
    }
    return v;
}

// m times ten to the power e as text, without a detour through binary.
std::string decade_text(int m, int e, LabelStyle style) {
    if (style == LabelStyle::Exponent) return std::to_string(m) + "e" + std::to_string(e);
    if (e >= 0) return std::to_string(m) + std::string(static_cast<size_t>(e), '0');
    return "0." + std::string(static_cast<size_t>(-e - 1), '0') + std::to_string(m);
}

struct DecadeTick {
    int m, e;
    double value;
};

std::vector<DecadeTick> decade_values(double min, double max, const std::vector<int>& mantissas,
                                      int decade_step, int max_ticks) {
    std::vector<DecadeTick> v;
    const int e0 = static_cast<int>(std::floor(std::log10(min)));
    const int e1 = static_cast<int>(std::ceil(std::log10(max)));
    const int start =
        static_cast<int>(std::floor(e0 / static_cast<double>(decade_step))) * decade_step;
    for (int e = start; e <= e1; e += decade_step) {
        for (int m : mantissas) {
            const double value = m * std::pow(10.0, e);
            if (value < min * (1 - 1e-12) || value > max * (1 + 1e-12)) continue;
            if (static_cast<int>(v.size()) > max_ticks) return v;
            v.push_back({m, e, value});
        }
    }
    return v;
}

std::vector<AxisTick> log_ticks(double min, double max, int max_ticks) {
    static const std::array<std::vector<int>, 3> sets = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 5}, {1}}};
    const double decades = std::log10(max) - std::log10(min);
    std::vector<DecadeTick> chosen;
    for (const auto& set : sets) {
        // The finest set only where a decade is short of two labels.
        if (set.size() == 9 && decades > 1.5) continue;
        std::vector<DecadeTick> v = decade_values(min, max, set, 1, max_ticks);
        if (static_cast<int>(v.size()) <= max_ticks) {
            chosen = std::move(v);
            break;
        }
    }
    if (chosen.empty() && decades >= 1.0) {
        const int every = static_cast<int>(nice_step(decades / max_ticks));
        chosen = decade_values(min, max, {1}, std::max(every, 1), max_ticks);
    }
    if (chosen.size() < 2) {
        // Shorter than a decade: round values of a linear axis, placed on the log scale.
        double step = 0.0;
        const std::vector<double> values = linear_values(min, max, std::max(max_ticks, 2), step);
        return label_linear(values, step);
    }
    LabelStyle style = LabelStyle::Plain;
    for (const DecadeTick& t : chosen)
        if (t.e < -4 || t.e >= 6) style = LabelStyle::Exponent;
    std::vector<AxisTick> out;
    out.reserve(chosen.size());
    for (const DecadeTick& t : chosen)
        out.push_back({t.value, decade_text(t.m, t.e, style)});
    return out;
}

}  // namespace

double nice_step(double raw) {
    if (!(raw > 0.0) || !std::isfinite(raw)) return 1.0;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw * (1.0 - 1e-12)) return m * p;
    return 10.0 * p;
}

bool usable_axis_range(bool log, double min, double max) {
    if (!std::isfinite(min) || !std::isfinite(max) || !(max > min)) return false;
    if (log) return min > 0.0 && std::log10(max) - std::log10(min) > 1e-12;
    const double magnitude = std::max(std::fabs(min), std::fabs(max));
    return half_span(min, max) * 2 > magnitude * least_relative_width;
}

std::vector<AxisTick> axis_ticks(bool log, double min, double max, int max_ticks) {
    if (!usable_axis_range(log, min, max)) return {};
    max_ticks = std::clamp(max_ticks, 2, tick_limit);
    if (log) return log_ticks(min, max, max_ticks);
    double step = 0.0;
    const std::vector<double> values = linear_values(min, max, max_ticks, step);
    return label_linear(values, step);
}

double axis_unit(bool log, double min, double max, double v) {
    if (log) {
        const double l0 = std::log10(min);
        return (std::log10(v) - l0) / (std::log10(max) - l0);
    }
    return (v / 2 - min / 2) / half_span(min, max);
}

double axis_value(bool log, double min, double max, double u) {
    if (log) {
        const double l0 = std::log10(min);
        return std::pow(10.0, l0 + u * (std::log10(max) - l0));
    }
    return (min / 2 + u * half_span(min, max)) * 2;
}

}  // namespace qv
