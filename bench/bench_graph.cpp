// SPDX-License-Identifier: GPL-3.0-or-later
// bench_graph [KINDS POINTS RUNS]: the graph window drawn from full plot
// buffers, timed from the command to the end of its first painted frame, then
// 再描画 to the next frame; with the memory the drawings held over the buffers.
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
#include "window_frames.h"

using namespace qv::bench;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int kinds = argc > 1 ? std::atoi(argv[1]) : 4;
    const int points = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 7;

    qv::TForm_Main form;
    fill_plots(form.engine(), kinds, points);
    const double filled = resident_mib();
    auto* graphs = form.findChild<qv::GraphWindows*>();
    // Runs until the next frame of the chart has been painted.
    auto next_frame = [&](auto&& command) {
        FirstPaint paint;
        const auto start = Clock::now();
        command();
        graphs->graph()->Chart1->viewport()->installEventFilter(&paint);
        graphs->graph()->Chart1->viewport()->update();
        while (!paint.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return ms_since(start, paint.at);
    };
    std::vector<double> ms, redraw_ms;
    double shown = 0.0;
    for (int r = 0; r < runs; ++r) {
        // Creating the window draws the buffers.
        ms.push_back(next_frame([&] { graphs->Draw(); }));
        redraw_ms.push_back(next_frame([&] { graphs->graph()->ReDrawClick(); }));
        shown = std::max(shown, resident_mib());
        graphs->graph()->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("%d kinds x %d points\n", kinds, points);
    report("first painted frame", ms);
    report("再描画 to the next frame", redraw_ms);
    const double per_point = 1048576.0 / (static_cast<double>(kinds) * points);
    std::printf(
        "  resident: %.1f MiB with the buffers filled, %.1f MiB with the window shown "
        "(%.0f bytes a point), peak %.1f MiB (%.0f bytes a point)\n",
        filled, shown, (shown - filled) * per_point, peak_mib(), (peak_mib() - filled) * per_point);
    return 0;
}
