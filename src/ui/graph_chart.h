// SPDX-License-Identifier: GPL-3.0-or-later
// The graph's chart over Qt Charts: draws a chart description, finds the point
// under a click, and writes the picture as PNG or SVG. The graph window and
// quenvor-cli's --plot-image draw through this one routine.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <QChartView>
#include <QImage>
#include <QSize>

#include "graph/graph_model.h"

class QAbstractAxis;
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

class GraphChartView : public QChartView {
    Q_OBJECT
  public:
    explicit GraphChartView(QWidget* parent = nullptr);

    // Replaces the whole picture by the description.
    void show_chart(const ChartDesc& d);
    const ChartDesc& desc() const { return desc_; }

    QScatterSeries* series_at(size_t s) const;
    QAbstractAxis* axis_of(AxisId a) const;

    // The viewport position of drawn point p of series s.
    QPoint position_of(size_t s, size_t p) const;
    // The drawn point under a viewport position: the nearest within its
    // marker (and a few pixels around it), the series drawn last first.
    std::optional<std::pair<size_t, size_t>> point_at(QPoint pos) const;

    // The chart as it is now, at the view's size.
    QImage image();

  signals:
    void point_clicked(int series, int point);

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    ChartDesc desc_;
    std::vector<QScatterSeries*> series_;
    std::array<QAbstractAxis*, 3> axes_{};
};

// Writes the chart to path, PNG or SVG by its extension (.png, .svg, any
// case), through a temporary file renamed over path only when all was
// written: a failure leaves an earlier file as it was. Returns false with a
// reason.
bool save_chart(GraphChartView& view, const QString& path, QString& error);

// For a program without a window: draws d off screen at the graph window's
// chart size and saves it as save_chart does. Starts the application object
// (on the offscreen platform) when there is none yet.
bool draw_chart_file(const ChartDesc& d, const std::string& path, std::string& error);

}  // namespace qv
