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
    auto* graphs = form.findChild<qv::GraphWindows*>();
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        FirstPaint paint;
        const auto start = Clock::now();
        graphs->Draw();  // creates the window, which draws the buffers
        graphs->graph()->Chart1->viewport()->installEventFilter(&paint);
        while (!paint.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        ms.push_back(ms_since(start, paint.at));
        graphs->graph()->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("%d kinds x %d points\n", kinds, points);
    report("first painted frame", ms);
    return 0;
}
