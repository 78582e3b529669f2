// SPDX-License-Identifier: GPL-3.0-or-later
// Engine: the context that owns all engine state; every engine routine takes it.
#pragma once

#include <array>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"
#include "core/numdchk.h"
#include "core/param_area.h"
#include "core/settings.h"

namespace qv {

struct PlotBuffers;  // graph/plot_buffers.h
struct TableCache;   // solv_calc.cpp
struct Suspension;   // script/suspend.h
struct SeqPlans;     // script/seq_plans.h

// One file opened by write() or read() during a run.
struct FileEntry {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    int use = 0;  // file_free, file_write or file_read (script/file_table.h)
    std::string name;
    std::unique_ptr<std::FILE, Closer> file;  // null when opening failed or was refused
};

inline constexpr size_t file_table_size = 10;

// States of the symbolic copy buffer (Engine::Symbolic::cpbuf_state).
inline constexpr int cpbuf_unfilled = 0;
inline constexpr int cpbuf_invalid = 1;  // not an expression the parser accepts
inline constexpr int cpbuf_valid = 2;

// Outcomes of the variable-selection dialog (Engine::Symbolic::sel_state).
inline constexpr int sel_cancelled = 0;
inline constexpr int sel_confirmed = 1;
inline constexpr int sel_no_names = -1;  // the names could not be collected

// Modes of a run (RunState::run_mode).
enum class RunMode : int {
    continuous,  // continuous from the top
    step,        // one statement at a time
    cancelled,   // the window cancelled the run
};

// The state of a run of the expression data. The window's thread writes
// run_mode and stop_req while the worker runs, so those two are atomic; the
// rest belongs to whichever thread runs the statements.
struct RunState {
    std::atomic<RunMode> run_mode{RunMode::continuous};
    std::atomic<int> stop_req{0};  // 1: the worker stops before its next statement
    int rd_pos = 0;                // next byte of seq_text to read; -1 after the last line
    std::string seq_text;          // the expression data as the run read it
    std::string stmt_buf;          // the top-level statement being run
    int blk_flag = 0;              // 1 when that statement holds a brace
    bool resume = false;           // the next continuous run goes on from rd_pos
    int depth = 0;                 // nesting of statement analysis (blocks, loop bodies)
    // The last worker ended at a step or a pause: its run goes on with the
    // next step or resume, with the plot points and the open files it has.
    bool under_way = false;
    // A run paused inside a loop or block: where the next step or resume goes
    // on (kept between workers). While a worker runs, where it is stopping.
    std::shared_ptr<Suspension> suspended;
    bool pause_hit = false;   // the worker stopped at a statement boundary
    bool step_pause = false;  // a step that went on inside a statement has run it
    std::array<FileEntry, file_table_size> files;
    std::string write_bytes;  // a write()'s output as it is made, kept for its room
    // Loops of plain statements run their passes compiled (script/fast_loop.h);
    // off, every pass takes the statement path (the tests compare the two).
    bool compiled_loops = true;
    // The statements of seq_text as read and analysed once, and where its
    // labels are (script/seq_plans.h); off, every statement is read and
    // analysed where the run meets it (the tests compare the two).
    bool seq_plans = true;
    std::shared_ptr<SeqPlans> plans;
};

// The conversions of parameter lines that get_pv and pv_number made last
// (core/parameters.cpp), kept by the exact line text: a loop reads the same
// unchanged line several times between two writes, and a conversion depends
// on nothing else. Only good conversions are kept, so every fault is found and
// reported afresh.
struct LineMemos {
    static constexpr size_t count = 4;
    struct Text {  // get_pv: the number text of a line at a size
        std::string line;
        int size = -1;
        std::string number;
    };
    struct Number {  // pv_number: the value of a line, by the sign of the name
        std::string line;
        bool minus = false;
        bool valid = false;
        NumClass cls = num_other;
        double value = 0.0;
    };
    std::array<Text, count> texts;
    size_t next_text = 0;
    std::array<Number, count> numbers;
    size_t next_number = 0;
};

// The state of one calculator session. Every engine routine takes it instead of
// reaching for globals, so sessions can live side by side.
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
    int error_reports = 0;  // report_kind_error reports so far (the command line's exit status)

    // The text files read or saved in this session, by path: true for UTF-8,
    // false for code page 932. A file is read again in its encoding, and a
    // user who agreed to UTF-8 for a file is not asked again.
    std::map<std::string, bool> utf8_files;

    // The parameter area, and the batch store that stands in for it during a
    // run in after-calculation mode (present only while such a run is active).
    ParamArea params;
    std::optional<ParamTable> batch;
    LineMemos line_memos;  // used by the thread that runs the engine's routines

    // State of the calculation entry.
    struct Calc {
        std::string last_result;  // the text last shown in Edit_Val
        double last_value = 0.0;  // the value of the statement computed last
        // Its last operation's value before the rounding to 14 digits: a
        // loop's change that rounds back to the value it had is stuck. The
        // rounded value where that step is no operation (a name, a call).
        double last_exact = 0.0;
        int row_count = 0;
        int name_count = 0;  // parameter operands of the last statement
        // The names of those operands, kept only while collect_names is set
        // (the expression box asks; runs do not pay for the list).
        bool collect_names = false;
        std::vector<std::string> names;
        // Resolution tables already built, by statement text (made on first use).
        std::unique_ptr<TableCache, void (*)(TableCache*)> tables{nullptr, nullptr};
    } calc;

    RunState run;

    // Plot buffers, made by the graph library on first use (the core itself
    // never looks inside them).
    std::unique_ptr<PlotBuffers, void (*)(PlotBuffers*)> plots{nullptr, nullptr};

    // State of the symbolic popup commands: the copy buffer, the last choice of
    // the variable-selection dialog and the repetition limit of formseq.
    struct Symbolic {
        std::string cpbuf;
        int cpbuf_state = cpbuf_unfilled;
        int sel_state = sel_cancelled;
        int sel_count = 0;
        std::vector<std::string> sel_names;
        int cand_count = 0;  // names the dialog collected last (sizes subst's first buffer)
        int rep_lim = 50;
        // A text did not fit the buffer it was given: a larger one may mend
        // the failure (Forming asks only then).
        bool out_of_room = false;
    } symbolic;

    // Remembered choices of the parameter sort dialog.
    int sort_key = 0;    // 0 name, 1 value
    int sort_order = 0;  // 0 ascending, 1 descending
};

}  // namespace qv
