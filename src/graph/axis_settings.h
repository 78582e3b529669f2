// SPDX-License-Identifier: GPL-3.0-or-later
// The axis settings every drawing of the graph applies, and their command-line form.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qv {

// The chart's three value axes.
enum class AxisId { x, y1, y2 };
inline constexpr std::array<AxisId, 3> all_axes = {AxisId::x, AxisId::y1, AxisId::y2};

const char* axis_name(AxisId a);  // "x", "y1", "y2"

// Scale and range of the x axis, the left axis (Y1) and the right axis (Y2).
// All start linear, with an automatic range and 0 as maximum and minimum.
struct AxisSettings {
    int xlog = 0, xrm = 0;  // 1 logarithmic; 1 manual range
    double xmax = 0.0, xmin = 0.0;
    int ylog0 = 0, yrm0 = 0;
    double ymax0 = 0.0, ymin0 = 0.0;
    int ylog1 = 0, yrm1 = 0;
    double ymax1 = 0.0, ymin1 = 0.0;
};

// The four fields of one axis, by reference.
struct AxisFields {
    int& log;
    int& manual;
    double& max;
    double& min;
};
AxisFields axis_fields(AxisSettings& s, AxisId a);
inline AxisFields axis_fields(const AxisSettings& s, AxisId a) {
    return axis_fields(const_cast<AxisSettings&>(s), a);
}

// One --axis option: NAME=SCALE[,MIN,MAX] with NAME x, y1 or y2, SCALE lin or
// log, and a manual range when MIN and MAX are given ("x=log,1,1000",
// "y2=lin"). Returns an error text, or "" when the option was applied.
std::string apply_axis_option(AxisSettings& s, std::string_view option);

// Limits of a saved picture's size in pixels and of its resolution.
inline constexpr int image_side_min = 50;
inline constexpr int image_side_max = 10000;
inline constexpr int image_dpi_min = 30;
inline constexpr int image_dpi_max = 2400;

// One --plot-size option: "WxH" or "WxH@DPI" (800x600, 1600x1200@300) within
// the limits above; dpi is 0 without "@". False for anything else.
bool parse_image_size(std::string_view text, int& width, int& height, int& dpi);

}  // namespace qv
