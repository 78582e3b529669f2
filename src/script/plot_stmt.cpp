// SPDX-License-Identifier: GPL-3.0-or-later
// plot(): a point added to the plot kind of its y text.
#include "script/plot_stmt.h"

#include <mutex>

#include "core/error_report.h"
#include "core/number_parse.h"
#include "core/solv_calc.h"
#include "graph/plot_buffers.h"
#include "script/stmt_text.h"

namespace qv {

// plot -> "plot(" X "," Y ["," colour ["," axis]] ")"
StmtCode anl_plot(Engine& e, std::string& text, size_t pos, std::string& x, std::string& y,
                  int& color, int& axis) {
    if (!keyword_starts_word(text, pos)) return anl_inside_word;
    const size_t close = matching_bracket(text, pos + 4);
    if (close == std::string::npos) {
        return set_detail(e, plot_unpaired, "UNPAIRED BRACKET");
    }
    const std::string args = text.substr(pos + 5, close - pos - 5);
    blank_out(text, pos, close + 1);

    // The arguments are cut at the commas outside brackets and quotes, so an
    // argument may call a function of several arguments: plot(i, POW(i,2)).
    const std::vector<std::string_view> pieces = split_top_level(args, ',');
    auto piece = [&](size_t k) { return k < pieces.size() ? pieces[k] : std::string_view(); };
    const size_t limit = static_cast<size_t>(e.settings.pn_buf);
    if (piece(0).size() >= limit)
        return report_fail(e, plot_name_too_long, "パラメータ名が長すぎます");
    if (piece(1).size() >= limit)
        return report_fail(e, plot_name_too_long, "パラメータ名が長すぎます");
    x = without_blanks(piece(0));
    y = without_blanks(piece(1));

    // The kind is opened here, even when the statement is refused later.
    if (const StmtCode r = open_plot_kind(e, y); failed(r)) return r;

    // Colour and axis are read from the text after Y as it stands: leading
    // commas skipped, the colour's leading integer, then the axis after the
    // colour's first character.
    const std::string rest = pieces.size() > 2
                                 ? without_blanks(std::string_view(args).substr(
                                       static_cast<size_t>(pieces[2].data() - args.data())))
                                 : std::string();
    auto skip_commas = [](std::string_view s) {
        while (!s.empty() && s.front() == ',')
            s.remove_prefix(1);
        return s;
    };
    const std::string_view colour_arg = skip_commas(rest);
    color = 0;
    axis = 0;
    if (!colour_arg.empty()) {
        const long c = atol(colour_arg);
        color = c < 0 || c > 5 ? 0 : static_cast<int>(c);
        const std::string_view axis_arg = skip_commas(colour_arg.substr(1));
        if (!axis_arg.empty() && atol(axis_arg) == 1) axis = 1;
    }
    return plot_parsed;
}

StmtCode open_plot_kind(Engine& e, const std::string& y) {
    PlotBuffers& p = plot_buffers(e);
    std::unique_lock hold(p.lock);
    if (p.find_kind(y) < 0) {
        if (p.plt_cnt >= p.kinds()) {
            hold.unlock();
            return report_fail(e, plot_kinds_full, "PLOT関数のY変数名が設定値を超えました");
        }
        p.plt_yname[static_cast<size_t>(p.plt_cnt)] = y.substr(0, plt_name_keep);
        ++p.plt_cnt;
    }
    return plot_parsed;
}

namespace {

bool kind_has_room(const PlotBuffers& p, int k) {
    return k >= 0 && p.plt_dcnt[static_cast<size_t>(k)] < p.points();
}

}  // namespace

int plot_kind_room(Engine& e, const std::string& y, int& room) {
    PlotBuffers& p = plot_buffers(e);
    std::lock_guard hold(p.lock);
    if (p.plt_src == src_data_file && e.settings.plt_add == 0) return -1;
    const int k = p.find_kind(y);
    if (!kind_has_room(p, k)) return -1;
    room = p.points() - p.plt_dcnt[static_cast<size_t>(k)];
    return k;
}

size_t add_plot_points(Engine& e, const PlotPoint* points, size_t n) {
    PlotBuffers& p = plot_buffers(e);
    std::lock_guard hold(p.lock);
    if (p.plt_src == src_data_file && e.settings.plt_add == 0) return 0;
    const PlotPoint* last = nullptr;
    size_t added = 0;
    const std::string* checked = nullptr;  // the Y text whose kind was looked up last
    int checked_kind = -1;
    for (const PlotPoint* pt = points; pt != points + n; ++pt) {
        if (pt->y_text != checked) {
            checked = pt->y_text;
            checked_kind = p.find_kind(*checked);
        }
        if (checked_kind != pt->kind || !kind_has_room(p, pt->kind)) continue;
        const size_t k = static_cast<size_t>(pt->kind);
        const size_t at = static_cast<size_t>(p.plt_dcnt[k]);
        p.plt_axis[k] = pt->axis;
        p.plt_x[k][at] = pt->x;
        p.plt_y[k][at] = pt->y;
        p.plt_color[k] = pt->color;
        ++p.plt_dcnt[k];
        last = pt;
        ++added;
    }
    if (!last) return 0;
    p.dat_fname.clear();
    p.plt_xname = *last->x_text;
    p.plt_data = 1;
    return added;
}

StmtCode exe_plot(Engine& e, const std::string& x, const std::string& y, int color, int axis) {
    // The buffers are held only between the computations: a box or an
    // expression never waits with them locked.
    PlotBuffers& p = plot_buffers(e);
    PlotLock held(p.lock);
    if (p.plt_src == src_data_file && e.settings.plt_add == 0) {
        held.unlock();
        if (e.host.message_box("プロットデータが上書きされます", "よろしいですか？",
                               Buttons::OkCancel, Icon::Exclamation, Answer::Ok) != Answer::Ok) {
            return plot_kept;
        }
        held.lock();
        p.plt_src = src_overwritten;
    }
    // The kind of Y with room for a point, looked up afresh each time the
    // buffers are taken again (a load in between may have changed them); -1
    // with the failure in `refused` when there is none.
    StmtCode refused = plot_added;
    auto slot = [&]() -> int {
        const int k = p.find_kind(y);
        if (k < 0) {
            held.unlock();
            refused = report_fail(e, plot_no_kind, "PLOT関数のY変数名がありません");
            return -1;
        }
        if (p.plt_dcnt[static_cast<size_t>(k)] >= p.points()) {
            held.unlock();
            e.host.message_box("プロットデータがバッファーサイズを越えました",
                               "ＱＶエラーメッセージ", Buttons::Ok, Icon::None, Answer::Ok);
            refused = plot_kind_full;
            return -1;
        }
        return k;
    };
    int k = slot();
    if (k < 0) return refused;
    p.dat_fname.clear();
    p.plt_axis[static_cast<size_t>(k)] = axis;
    held.unlock();

    // A point holds the values as their result texts read back.
    double xv = 0.0, yv = 0.0;
    if (failed(solv_calc_value(e, x, xv))) return plot_x_uncomputed;
    held.lock();
    if ((k = slot()) < 0) return refused;
    p.plt_xname = x;
    // A failing Y leaves the X written but not counted: the next point
    // overwrites it.
    const size_t kk = static_cast<size_t>(k);
    p.plt_x[kk][static_cast<size_t>(p.plt_dcnt[kk])] = xv;
    held.unlock();
    if (failed(solv_calc_value(e, y, yv))) return plot_y_uncomputed;

    held.lock();
    if ((k = slot()) < 0) return refused;
    const size_t k2 = static_cast<size_t>(k);
    const size_t n = static_cast<size_t>(p.plt_dcnt[k2]);
    p.plt_x[k2][n] = xv;
    p.plt_y[k2][n] = yv;
    p.plt_color[k2] = color;
    ++p.plt_dcnt[k2];
    p.plt_data = 1;
    return plot_added;
}

}  // namespace qv
