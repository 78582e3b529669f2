// SPDX-License-Identifier: GPL-3.0-or-later
// Where an axis puts its ticks and what their labels say: round values
// (1, 2 or 5 times a power of ten), a hard bound on their number, and one
// label style per axis at any magnitude. No toolkit is involved: the chart
// draws the positions and texts computed here.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct AxisTick {
    double value = 0.0;
    std::string label;
};

// Ticks never exceed this many, whatever the room or the range.
inline constexpr int tick_limit = 64;

// 1, 2 or 5 times a power of ten, the smallest not below raw (1 for a raw
// step that is not a positive finite number).
double nice_step(double raw);

// The ticks of a linear or logarithmic axis over min..max, at most max_ticks
// of them (and never more than tick_limit): linear ticks on whole multiples of
// a round step; log ticks on decades (every few decades over a wide range)
// with 2 and 5 between them where there is room, or on round linear values
// within a range shorter than a decade. Labels share one style per axis:
// plain decimals (0.25, 1500) where every label fits them, else mantissa and
// exponent (1.5e-14, 2e300). A range that is not usable gives no ticks.
std::vector<AxisTick> axis_ticks(bool log, double min, double max, int max_ticks);

// The place of v on an axis from min to max, 0 at min and 1 at max (on the
// logarithm of v for a log axis); computed so that ranges near the limits of
// double precision do not overflow.
double axis_unit(bool log, double min, double max, double v);
// The value at place u, the inverse of axis_unit.
double axis_value(bool log, double min, double max, double u);

// A range an axis can show: finite ends, max above min with a width double
// precision can still divide, and min above 0 on a log axis.
bool usable_axis_range(bool log, double min, double max);

}  // namespace qv
