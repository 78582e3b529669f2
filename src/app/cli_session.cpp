// SPDX-License-Identifier: GPL-3.0-or-later
// The --set settings checked against their limits, and the --json transcript.
#include "app/cli_session.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "app/cli_plot.h"
#include "graph/data_file.h"
#include "graph/plot_buffers.h"
#include "quenvor/version.h"

namespace qv {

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
        const SettingDecl* decl = setting_decl(name);
        if (!decl) return "--set: " + name + " is no settings field (quenvor-cli(1) lists them)";
        int32_t v = 0;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
        if (r.ec != std::errc() || r.ptr != value.data() + value.size()) {
            return "--set " + item + ": the value must be a whole number";
        }
        // The ranges that expression-data files are read with.
        const SettingRange range = decl->taken;
        if (v < range.min || v > range.max) {
            return name + " must be from " + std::to_string(range.min) +
                   (range.max == INT32_MAX ? " up" : " to " + std::to_string(range.max));
        }
        decl->member.set(s, v);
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

std::string transcript(CliSession& s) {
    using nlohmann::json;
    json t = json::object();
    t["version"] = QV_VERSION;
    json results = json::array();
    for (const auto& r : s.results)
        results.push_back(r ? json(*r) : json(nullptr));
    t["results"] = results;
    t["codes"] = s.codes;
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
    t["output_data"] = s.engine.plots ? json(shown_table(s.engine).cells) : json::array();
    t["plot_source"] = s.engine.plots ? s.engine.plots->plt_src : 0;
    t["candidates"] = s.candidates ? json(*s.candidates) : json::array();
    // Texts from files may hold bytes that are not UTF-8: show them, don't fail.
    return t.dump(2, ' ', false, json::error_handler_t::replace);
}

void set_param_line(ParamArea& params, const std::string& line) {
    const std::string name = param_line_name(line);
    params.write([&](ParamTable& t) {
        if (const int i = t.find(name); i >= 0) {
            t.replace(static_cast<size_t>(i), line);
        } else {
            t.append(line);
        }
    });
}

}  // namespace qv
