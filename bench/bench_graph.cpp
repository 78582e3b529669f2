// SPDX-License-Identifier: GPL-3.0-or-later
// bench_graph [KINDS POINTS RUNS]: the graph window drawn from full plot
// buffers, timed from the command to the end of its first painted frame.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <QApplication>
#include <QEvent>

#include "graph/plot_buffers.h"
#include "ui/draw_graph.h"
#include "ui/form_main.h"
#include "ui/graph_chart.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ends the wait at the end of the chart's first paint.
class FirstPaint : public QObject {
  public:
    bool painted = false;
    Clock::time_point at;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || painted) return false;
        o->removeEventFilter(this);
        o->event(e);  // paint now, then stop the clock
        at = Clock::now();
        painted = true;
        return true;
    }
};

void fill(qv::Engine& e, int kinds, int points) {
    e.settings.plt_siz = kinds;
    e.settings.grf_cnt = points;
    qv::plt_alloc(e);
    qv::PlotBuffers& p = qv::plot_buffers(e);
    std::lock_guard hold(p.lock);
    p.plt_cnt = kinds;
    p.plt_xname = "t";
    for (int k = 0; k < kinds; ++k) {
        const auto kk = static_cast<size_t>(k);
        p.plt_yname[kk] = "y" + std::to_string(k);
        p.plt_color[kk] = k;
        p.plt_axis[kk] = k % 2;
        p.plt_dcnt[kk] = points;
        for (int i = 0; i < points; ++i) {
            const auto ii = static_cast<size_t>(i);
            p.plt_x[kk][ii] = i * 1e-3;
            p.plt_y[kk][ii] = std::sin(i * 1e-3 * (k + 1)) * (k + 1);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int kinds = argc > 1 ? std::atoi(argv[1]) : 4;
    const int points = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 7;

    qv::TForm_Main form;
    fill(form.engine(), kinds, points);
    auto* graphs = form.findChild<qv::GraphWindows*>();
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        FirstPaint paint;
        const auto start = Clock::now();
        graphs->Draw();  // creates the window, which draws the buffers
        graphs->graph()->Chart1->viewport()->installEventFilter(&paint);
        while (!paint.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        ms.push_back(std::chrono::duration<double, std::milli>(paint.at - start).count());
        graphs->graph()->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "%d kinds x %d points, first painted frame: median %.1f ms (min %.1f, max %.1f, %d runs)\n",
        kinds, points, ms[ms.size() / 2], ms.front(), ms.back(), runs);
    return 0;
}
