// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window shows of a run beyond the engine's own texts: a
// running indicator with a busy cursor over the text areas, and the marked
// line of the expression data after a step, a pause or an error.
#pragma once

#include <vector>

#include <QObject>

#include "core/engine.h"
#include "script/run_control.h"

class QLabel;
class QStatusBar;
class QWidget;

namespace qv {

class SeqEditor;

class RunView : public QObject {
    Q_OBJECT
  public:
    RunView(Engine& engine, RunControl& run, SeqEditor* seq, std::vector<QWidget*> areas,
            QStatusBar* bar, QObject* parent);

    // A run starts: the indicator and the busy cursor come, the mark goes.
    void started();
    // A box is about to be shown (GUI thread; a worker that asks waits):
    // the line the run has reached is kept for an error at its end.
    void before_box();
    // The worker's end has been shown (after end_run).
    void ended();
    // F8: a paused run has gone back to the top, so its mark goes too.
    void cancelled();

    QLabel* indicator() const { return indicator_; }

  private:
    // The line of the statement the next step runs: the paused statement,
    // or the one a run reads next from rd_pos (-1: none).
    int next_statement_line() const;
    void show_running(bool on);

    Engine& e_;
    RunControl& run_;
    SeqEditor* seq_;
    std::vector<QWidget*> areas_;
    QLabel* indicator_;
    int reports_ = 0;   // error reports of the engine before the run
    int box_line_ = 0;  // line_no at the run's first error box
};

}  // namespace qv
