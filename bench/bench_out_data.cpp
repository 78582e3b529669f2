// SPDX-License-Identifier: GPL-3.0-or-later
// bench_out_data [KINDS POINTS RUNS]: the output-data window over full plot
// buffers, timed from データ to the end of its grid's first painted frame,
// and 更新 of the open window.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QTableView>

#include "graph/plot_buffers.h"
#include "ui/form_main.h"
#include "ui/out_data.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ends the wait at the end of the grid's first paint.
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
        p.plt_dcnt[kk] = points;
        for (int i = 0; i < points; ++i) {
            const auto ii = static_cast<size_t>(i);
            p.plt_x[kk][ii] = i * 1e-3;
            p.plt_y[kk][ii] = std::sin(i * 1e-3 * (k + 1)) * (k + 1);
        }
    }
}

double ms_since(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void report(const char* what, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("  %s: median %.1f ms (min %.1f, max %.1f, %zu runs)\n", what, ms[ms.size() / 2],
                ms.front(), ms.back(), ms.size());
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
    auto* data = form.findChild<qv::OutDataWindows*>();
    std::vector<double> open_ms, update_ms;
    for (int r = 0; r < runs; ++r) {
        FirstPaint paint;
        const auto start = Clock::now();
        data->Data1Click();  // creates the window, which fills the grid
        data->window()->StringGrid1->viewport()->installEventFilter(&paint);
        while (!paint.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        open_ms.push_back(ms_since(start, paint.at));

        FirstPaint again;
        data->window()->StringGrid1->viewport()->installEventFilter(&again);
        const auto refresh = Clock::now();
        data->window()->read->trigger();  // 更新
        data->window()->StringGrid1->viewport()->update();
        while (!again.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        update_ms.push_back(ms_since(refresh, again.at));

        data->window()->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("%d kinds x %d points\n", kinds, points);
    report("データ to the first painted frame", open_ms);
    report("更新 to the next painted frame", update_ms);
    return 0;
}
