// SPDX-License-Identifier: GPL-3.0-or-later
// The view of the parameter area, Memo_para, over the engine's ParamArea.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

#include "core/param_area.h"

class QPlainTextEdit;

namespace qv {

// The lines of a parameter text: one per line break, and a final line break
// does not open another line ("a\n" is the one line "a", "" no line at all).
// memo_text is the inverse: memo_lines(memo_text(lines)) == lines.
std::vector<std::string> memo_lines(const QString& text);
QString memo_text(const std::vector<std::string>& lines);

// Shows the engine's parameter area in Memo_para. What the user types is
// written into the model at once; what the engine writes is shown at most once
// per frame (a run may assign a million times), or at once through refresh().
class ParamAreaView : public QObject {
    Q_OBJECT
  public:
    ParamAreaView(ParamArea& model, QPlainTextEdit* view, QObject* parent = nullptr);

    // Shows the model now if it changed since it was last shown.
    void refresh();

    // Puts the text cursor at the end of the first line that has a name and
    // "=" but no value yet; false when there is none. With names, only their
    // lines count; the search starts after the line `after` and wraps around.
    bool cursor_to_open_value(const std::vector<std::string>& names = {}, int after = -1);

  private:
    void user_edited();
    void show_model();

    ParamArea& model_;
    QPlainTextEdit* view_;
    QTimer frame_;
    uint64_t shown_ = 0;     // the model's change count the view shows
    bool applying_ = false;  // the view is being changed from the model
};

}  // namespace qv
