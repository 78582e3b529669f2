// SPDX-License-Identifier: GPL-3.0-or-later
// What the window benchmarks share: full plot buffers and a first-paint clock.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <QEvent>
#include <QObject>

#include "core/engine.h"
#include "graph/plot_buffers.h"

namespace qv::bench {

using Clock = std::chrono::steady_clock;

// Stops the clock at the end of a widget's first paint after it is installed.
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

// kinds sine curves of points each, alternating between the two y axes.
inline void fill_plots(Engine& e, int kinds, int points) {
    e.settings.plt_siz = kinds;
    e.settings.grf_cnt = points;
    plt_alloc(e);
    PlotBuffers& p = plot_buffers(e);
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

inline double ms_since(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The process's resident memory now, and the most it has held so far, in MiB.
inline double resident_mib() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}
inline double peak_mib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The median, minimum and maximum of the runs, on one line.
inline void report(const char* what, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("  %s: median %.1f ms (min %.1f, max %.1f, %zu runs)\n", what, ms[ms.size() / 2],
                ms.front(), ms.back(), ms.size());
}

}  // namespace qv::bench
