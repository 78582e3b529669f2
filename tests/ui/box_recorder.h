// SPDX-License-Identifier: GPL-3.0-or-later
// BoxRecorder: a main window's boxes recorded and answered from a script.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <QLabel>
#include <QString>
#include <QStringList>

#include "ui/form_main.h"
#include "ui/qt_host.h"

namespace qv::testing {

// Stands in for the modal boxes of a main window: records each request with
// the status texts on screen at that moment and answers from a script (the
// default answer when the script is empty).
class BoxRecorder {
  public:
    struct Shown {
        BoxRequest request;
        QString status;  // StatusBar1 when the box appeared
        QString label;   // Label_sts when the box appeared
    };

    explicit BoxRecorder(TForm_Main& form) {
        form.host().set_box_presenter([this, &form](const BoxRequest& r) {
            shown.push_back({r, form.status_text(), form.label_sts()->text()});
            if (before_answer) before_answer(r);
            if (answers.empty()) return r.default_answer;
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        });
    }

    // The texts of the boxes shown so far, in order; with_caption puts
    // "caption: " before each.
    QStringList texts(bool with_caption) const {
        QStringList t;
        for (const auto& b : shown)
            t << QString::fromStdString(with_caption ? b.request.caption + ": " + b.request.text
                                                     : b.request.text);
        return t;
    }

    std::vector<Shown> shown;
    std::deque<Answer> answers;
    // Runs while the box is up, before the answer: a run's worker waits for
    // it, so a command given here lands at a known statement.
    std::function<void(const BoxRequest&)> before_answer;
};

}  // namespace qv::testing
