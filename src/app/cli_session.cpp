// SPDX-License-Identifier: GPL-3.0-or-later
// The --set settings checked against their limits, and the --json transcript.
#include "app/cli_session.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "app/cli_plot.h"
#include "graph/data_file.h"
#include "graph/plot_buffers.h"

namespace qv {

namespace {

struct Range {
    std::string_view name;
    int32_t min, max;
};

// The limits the settings dialog enforces, and the choices of the radio buttons.
constexpr Range ranges[] = {
    {"digit", SettingsLimits::digit_min, INT32_MAX},
    {"disp_form", 0, 2},
    {"dgt_auto", 0, 1},
    {"rd_buf", SettingsLimits::rd_buf_min, INT32_MAX},
    {"sol_siz", SettingsLimits::sol_siz_min, SettingsLimits::sol_siz_max},
    {"pn_buf", SettingsLimits::pn_buf_min, INT32_MAX},
    {"grf_cnt", SettingsLimits::grf_cnt_min, INT32_MAX},
    {"redfnc_bf", SettingsLimits::redfnc_bf_min, INT32_MAX},
    {"algbf_lng", SettingsLimits::algbf_lng_min, INT32_MAX},
    {"plt_siz", SettingsLimits::plt_siz_min, INT32_MAX},
    {"pbf_siz", SettingsLimits::pbf_siz_min, INT32_MAX},
    {"ovwrite", 0, 1},
    {"after", 0, 1},
    {"conf", 0, 1},
    {"plt_add", 0, 1},
};

}  // namespace

std::string apply_settings(Settings& s, const std::vector<std::string>& sets) {
    for (const auto& item : sets) {
        const size_t eq = item.find('=');
        if (eq == std::string::npos) return "--set needs FIELD=VALUE: " + item;
        const std::string name = item.substr(0, eq);
        const std::string value = item.substr(eq + 1);
        if (name == "path") {
            s.path = value;
            continue;
        }
        int32_t* field = settings_field(s, name);
        if (!field) return "unknown settings field: " + name;
        int32_t v = 0;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
        if (r.ec != std::errc() || r.ptr != value.data() + value.size()) {
            return "not an integer: " + item;
        }
        for (const auto& range : ranges) {
            if (range.name == name &&
                (v < range.min || v > range.max || v > size_setting_max(name))) {
                const int32_t max = std::min(range.max, size_setting_max(name));
                return name + " must be from " + std::to_string(range.min) +
                       (max == INT32_MAX ? " up" : " to " + std::to_string(max));
            }
        }
        *field = v;
    }
    return "";
}

std::string parse_answers(const std::vector<std::string>& words, std::deque<Answer>& out) {
    for (const auto& w : words) {
        if (w == "ok") {
            out.push_back(Answer::Ok);
        } else if (w == "cancel") {
            out.push_back(Answer::Cancel);
        } else if (w == "yes") {
            out.push_back(Answer::Yes);
        } else if (w == "no") {
            out.push_back(Answer::No);
        } else {
            return "--answer takes ok, cancel, yes or no: " + w;
        }
    }
    return "";
}

std::string transcript(CliSession& s, bool with_calc) {
    using nlohmann::json;
    json t = json::object();
    if (with_calc) {
        t["results"] = s.results;
        t["codes"] = s.codes;
    }
    json boxes = json::array();
    for (const auto& b : s.host.boxes) {
        boxes.push_back({{"caption", b.caption},
                         {"text", b.text},
                         {"buttons", buttons_name(b.buttons)},
                         {"answer", answer_name(b.answer)},
                         {"status", b.status},
                         {"label", b.label}});
    }
    t["boxes"] = boxes;
    t["status"] = s.host.status;
    t["label"] = s.host.label;
    t["edit_seq"] = s.host.expr;
    t["edit_val"] = s.host.result;
    t["parameters"] = s.engine.params.lines();
    t["expression_data"] = s.host.expression_lines;
    json plots = json::array();
    if (s.engine.plots) {
        const PlotBuffers& p = *s.engine.plots;
        for (int k = 0; k < p.plt_cnt; ++k) {
            const size_t kk = static_cast<size_t>(k);
            json points = json::array();
            for (int i = 0; i < p.plt_dcnt[kk]; ++i) {
                const size_t ii = static_cast<size_t>(i);
                points.push_back({p.plt_x[kk][ii], p.plt_y[kk][ii]});
            }
            plots.push_back({{"name", p.plt_yname[kk]},
                             {"x_name", p.plt_xname},
                             {"color", p.plt_color[kk]},
                             {"axis", p.plt_axis[kk]},
                             {"points", points}});
        }
    }
    t["plots"] = plots;
    t["graph"] = graph_json(cli_chart(s));
    if (s.engine.plots) {
        t["output_data"] = shown_table(s.engine).cells;
        t["plot_source"] = s.engine.plots->plt_src;
    }
    if (s.candidates) t["candidates"] = *s.candidates;
    // Texts from files may hold bytes that are not UTF-8: show them, don't fail.
    return t.dump(2, ' ', false, json::error_handler_t::replace);
}

}  // namespace qv
