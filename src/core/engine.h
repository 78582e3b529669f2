// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/host.h"
#include "core/settings.h"

namespace qv {

// The state of one calculator session. Every engine routine takes it where the
// original program passed its main window, so sessions can live side by side.
class Engine {
public:
    explicit Engine(Host& host);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Host& host;
    Settings settings;

    // Error reporting: the detail text of the current failure and the line of
    // the expression data being executed (0 until a run sets it).
    std::string msg;
    int line_no = 0;
};

}  // namespace qv
