// SPDX-License-Identifier: GPL-3.0-or-later
// The axis settings: access by axis and the command-line form.
#include "graph/axis_settings.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/number_parse.h"
#include "core/numdchk.h"
#include "core/text_util.h"

namespace qv {

const char* axis_name(AxisId a) {
    switch (a) {
        case AxisId::x:
            return "x";
        case AxisId::y1:
            return "y1";
        case AxisId::y2:
            return "y2";
    }
    return "x";
}

AxisFields axis_fields(AxisSettings& s, AxisId a) {
    switch (a) {
        case AxisId::y1:
            return {s.ylog0, s.yrm0, s.ymax0, s.ymin0};
        case AxisId::y2:
            return {s.ylog1, s.yrm1, s.ymax1, s.ymin1};
        case AxisId::x:
            break;
    }
    return {s.xlog, s.xrm, s.xmax, s.xmin};
}

namespace {

bool read_number(std::string_view text, double& out) {
    if (text.empty() || numdchk(text) < num_integer) return false;
    out = atof(text);
    return std::isfinite(out);
}

}  // namespace

std::string apply_axis_option(AxisSettings& s, std::string_view option) {
    const std::string whole(option);
    const size_t eq = option.find('=');
    if (eq == std::string_view::npos) return "--axis needs NAME=SCALE[,MIN,MAX]: " + whole;
    const std::string_view name = option.substr(0, eq);
    AxisId axis = AxisId::x;
    if (name == "x") {
        axis = AxisId::x;
    } else if (name == "y1") {
        axis = AxisId::y1;
    } else if (name == "y2") {
        axis = AxisId::y2;
    } else {
        return "--axis takes x, y1 or y2: " + whole;
    }
    const auto parts = split_at(option.substr(eq + 1), ',');
    if (parts.size() != 1 && parts.size() != 3) {
        return "--axis needs NAME=SCALE or NAME=SCALE,MIN,MAX: " + whole;
    }
    int log = 0;
    if (parts[0] == "log") {
        log = 1;
    } else if (parts[0] != "lin") {
        return "--axis scale is lin or log: " + whole;
    }
    double lo = 0.0, hi = 0.0;
    if (parts.size() == 3 && (!read_number(parts[1], lo) || !read_number(parts[2], hi))) {
        return "--axis range needs two numbers: " + whole;
    }
    AxisFields f = axis_fields(s, axis);
    f.log = log;
    f.manual = parts.size() == 3 ? 1 : 0;
    if (f.manual) {
        f.min = lo;
        f.max = hi;
    }
    return "";
}

namespace {

bool whole(std::string_view t, int lo, int hi, int& out) {
    int v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

bool parse_image_size(std::string_view text, int& width, int& height, int& dpi) {
    int w = 0, h = 0, d = 0;
    const size_t at = text.find('@');
    if (at != std::string_view::npos) {
        if (!whole(text.substr(at + 1), image_dpi_min, image_dpi_max, d)) return false;
        text = text.substr(0, at);
    }
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    if (!whole(text.substr(0, x), image_side_min, image_side_max, w) ||
        !whole(text.substr(x + 1), image_side_min, image_side_max, h))
        return false;
    width = w;
    height = h;
    dpi = d;
    return true;
}

}  // namespace qv
