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
