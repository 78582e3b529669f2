// SPDX-License-Identifier: GPL-3.0-or-later
// The expression-data editor: line numbers in a gutter and one marked line
// (the next statement of a step or pause, or the line an error stopped at).
#pragma once

#include <utility>
#include <vector>

#include <QPlainTextEdit>

namespace qv {

class SeqEditor : public QPlainTextEdit {
    Q_OBJECT
  public:
    enum class Mark { none, next, error };

    explicit SeqEditor(QWidget* parent = nullptr);

    // Marks the line (0-based); the mark goes with the next edit of the text
    // or the next clear_mark. An error line is scrolled into view.
    void mark_line(int line, Mark kind);
    void clear_mark();
    int marked_line() const { return mark_ == Mark::none ? -1 : line_; }
    Mark mark() const { return mark_; }

    // The gutter: its width, and each visible line's number with its top
    // inside the gutter, as it paints them.
    QWidget* gutter() const { return gutter_; }
    int gutter_width() const;
    std::vector<std::pair<int, int>> visible_numbers() const;

    // The tooltip of the colour under a point of the viewport (the text that
    // never runs says so), or an empty text.
    QString tip_at(const QPoint& pos) const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    friend class SeqGutter;
    void paint_gutter(QPaintEvent* event);
    void update_margins();
    void show_mark();

    QWidget* gutter_;
    Mark mark_ = Mark::none;
    int line_ = -1;
    int mark_revision_ = 0;
};

}  // namespace qv
