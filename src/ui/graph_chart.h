// SPDX-License-Identifier: GPL-3.0-or-later
// The graph's chart over Qt Charts: draws a chart description, finds the point
// under a click, zooms and pans, and writes the picture as PNG or SVG. The
// graph window and quenvor-cli's --plot-image draw through this one routine.
//
// The Qt axes only ever span 0..1: every value is placed by the graph model
// (axis_unit) and every tick and label comes from it, so ranges of any
// magnitude, however narrow, draw the same way. The points of a series are
// painted by one item as one path, not as an item per point.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <QChartView>
#include <QImage>
#include <QSize>

#include "graph/graph_model.h"

class QAbstractAxis;
class QCategoryAxis;
class QRubberBand;
class QScatterSeries;

namespace qv {

// The graph window's client area, and the chart's part of it below the panel
// with the data file's name.
inline constexpr int graph_client_width = 680;
inline constexpr int graph_client_height = 422;
inline constexpr int graph_panel_height = 26;
inline QSize chart_view_size() {
    return {graph_client_width, graph_client_height - graph_panel_height};
}

// A click picks the nearest point within this many pixels of the pointer.
inline constexpr int click_reach = 8;

class PointsItem;

class GraphChartView : public QChartView {
    Q_OBJECT
  public:
    explicit GraphChartView(QWidget* parent = nullptr);
    ~GraphChartView() override;

    // Replaces the whole picture by the description; drawn are the settings
    // it was laid out under (zooming lays it out again).
    void show_chart(ChartDesc d, const AxisSettings& drawn = AxisSettings{});
    const ChartDesc& desc() const { return desc_; }
    // Lets go of the points the chart draws (until the next show_chart), so
    // that a drawing made anew does not hold two snapshots at once.
    void release_points();
    const AxisSettings& drawn() const { return drawn_; }

    // The series of the legend and of the attached axes; their points are
    // painted by the points item.
    QScatterSeries* series_at(size_t s) const;
    QAbstractAxis* axis_of(AxisId a) const;

    // The viewport position of drawn point p of series s.
    QPoint position_of(size_t s, size_t p) const;
    // The drawn point nearest to a viewport position within click_reach
    // pixels; of equally near ones that of the series drawn last.
    std::optional<std::pair<size_t, size_t>> point_at(QPoint pos) const;
    // The values under a viewport position as a line of text ("x = 1.5  y1 =
    // 2"), empty outside the plot area.
    QString coordinates_at(QPoint pos) const;

    // Zoom to the viewport rectangle r; pan by a share of the plot area
    // (0.1 = a tenth to the right or up); zoom by factor about a position
    // (below 1 closer); back to the full view.
    bool zoom_to(const QRect& r);
    bool pan_by(double dx, double dy);
    bool zoom_about(QPoint pos, double factor);
    void reset_zoom();

    // The chart as it is now, at the view's size.
    QImage image();

  signals:
    void point_clicked(int series, int point);
    void coordinates_changed(const QString& text);
    // The range in view changed by zooming, panning or a reset.
    void view_changed();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void fit_ticks();
    void apply_ticks(AxisId id);
    QPointF chart_pos(const ChartAxis& x, const ChartAxis& y, double vx, double vy) const;
    bool zoom_units(double x0, double x1, double y0, double y1);

    ChartDesc desc_;
    AxisSettings drawn_;
    std::vector<QScatterSeries*> series_;
    std::array<QCategoryAxis*, 3> axes_{};
    PointsItem* points_ = nullptr;
    QRubberBand* band_ = nullptr;
    QPoint band_origin_, pan_from_;
    bool panning_ = false;
    bool fitting_ = false;
};

// Writes the chart to path, PNG or SVG by its extension (.png, .svg, any
// case), through a temporary file renamed over path only when all was
// written: a failure leaves an earlier file as it was. size (empty: the
// view's) is the picture's size in pixels and dpi (0: the screen's) the
// resolution a PNG records. Returns false with a reason.
bool save_chart(GraphChartView& view, const QString& path, QString& error, QSize size = {},
                int dpi = 0);

// For a program without a window: draws d off screen at its image size (the
// graph window's chart size when it has none) and saves it as save_chart
// does. Starts the application object (on the offscreen platform) when there
// is none yet.
bool draw_chart_file(const ChartDesc& d, const std::string& path, std::string& error);

}  // namespace qv
