// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"
#include "core/param_area.h"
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
    int error_reports = 0;  // kind-1 reports so far (the command line's exit status)

    // The parameter area, and the batch store that stands in for it during a
    // run in after-calculation mode (present only while such a run is active).
    ParamArea params;
    std::optional<ParamTable> batch;

    // State of the calculation entry.
    struct Calc {
        std::string last_result;  // the text last shown in Edit_Val
        double last_value = 0.0;  // the value of the statement computed last
        int row_count = 0;
        int name_count = 0;  // parameter operands of the last statement
    } calc;

    // State of the symbolic popup commands: the copy buffer, the last choice of
    // the variable-selection dialog and the repetition limit of formseq.
    struct Symbolic {
        std::string cpbuf;
        int cpbuf_state = 0;  // 0 never filled, 1 not a valid expression, 2 valid
        int sel_state = 0;    // 1 confirmed, 0 cancelled, -1 names could not be collected
        int sel_count = 0;
        std::vector<std::string> sel_names;
        int cand_count = 0;  // names the dialog collected last (sizes subst's first buffer)
        int rep_lim = 50;
    } symbolic;

    // Remembered choices of the parameter sort dialog.
    int sort_key = 0;    // 0 name, 1 value
    int sort_order = 0;  // 0 ascending, 1 descending
};

}  // namespace qv
