// SPDX-License-Identifier: GPL-3.0-or-later
// bench_run_window [RUNS [RUN_MS]]: a run that never ends in the main window:
// how often the parameter area's text changes and the longest gap of a 5 ms
// timer while it runs (the window's event loop), then the time from F8 to the
// run's end.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include "ui/form_main.h"
#include "window_frames.h"

using namespace qv::bench;

namespace {

// i goes 0, 1, 0, ...: the loop ends only when it is cancelled.
const char* const endless = "s = 0;\nfor(i = 0; i < 2; i = 1 - i){ s = s + 1; }\n";

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const int run_ms = argc > 2 ? std::atoi(argv[2]) : 1000;

    qv::TForm_Main form;
    form.show();
    std::vector<double> gap_ms, cancel_ms, changes_per_s;
    for (int r = 0; r < runs; ++r) {
        form.rich_edit_seq()->setPlainText(QString::fromUtf8(endless));
        form.rich_edit_seq()->document()->setModified(false);
        form.item(qv::cmd::Exe)->trigger();

        // The event loop's ticks and the parameter area's changes while it runs.
        Clock::time_point last = Clock::now();
        double longest = 0.0;
        int changes = 0;
        QString seen = form.memo_para()->toPlainText();
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            longest = std::max(longest, ms_since(last, now));
            last = now;
            const QString t = form.memo_para()->toPlainText();
            if (t != seen) {
                ++changes;
                seen = t;
            }
        });
        tick.start(5);
        const auto start = Clock::now();
        while (ms_since(start, Clock::now()) < run_ms)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        tick.stop();
        if (!form.run_control().busy()) {
            std::fprintf(stderr, "the run ended by itself\n");
            return 1;
        }

        const auto f8 = Clock::now();
        form.item(qv::cmd::Exe_Cancel)->trigger();
        while (form.run_control().busy())
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        cancel_ms.push_back(ms_since(f8, Clock::now()));
        gap_ms.push_back(longest);
        changes_per_s.push_back(changes * 1000.0 / run_ms);
        if (form.status_text() != QString("中断しました")) {
            std::fprintf(stderr, "the run did not end as cancelled\n");
            return 1;
        }
    }
    std::printf("a cancelled endless for() loop, %d ms a run\n", run_ms);
    report("longest gap of the window's 5 ms timer during the run", gap_ms);
    report("F8 to the end of the run", cancel_ms);
    std::sort(changes_per_s.begin(), changes_per_s.end());
    std::printf("  parameter area changes a second: median %.0f (min %.0f, max %.0f)\n",
                changes_per_s[changes_per_s.size() / 2], changes_per_s.front(),
                changes_per_s.back());
    return 0;
}
