// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a chart description with Qt Charts, zooming it, and saving the picture.
#include "ui/graph_chart.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QCategoryAxis>
#include <QGraphicsItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRubberBand>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QWheelEvent>

#include "ui/labels.h"
#include "ui/ui_fonts.h"

namespace qv {

namespace {

QColor plot_color(int index) {
    const PlotColor& c = color_table[static_cast<size_t>(color_index(index))];
    return QColor(c.r, c.g, c.b);
}

Qt::Alignment axis_alignment(AxisId a) {
    switch (a) {
        case AxisId::y1:
            return Qt::AlignLeft;
        case AxisId::y2:
            return Qt::AlignRight;
        case AxisId::x:
            break;
    }
    return Qt::AlignBottom;
}

const ChartAxis& y_of(const ChartDesc& d, const ChartSeries& s) {
    return d.axis(s.axis == 1 ? AxisId::y2 : AxisId::y1);
}

constexpr int band_least = 4;          // pixels a drag must cover to zoom
constexpr double wheel_in = 0.8;       // share of the range one wheel step keeps
constexpr double key_pan = 0.1;        // share of the plot area an arrow key moves
constexpr int least_label_gap = 12;    // pixels between two x labels
constexpr double y_label_pitch = 1.5;  // line heights per y label
constexpr int x_first_guess = 60;      // pixels per x label before measuring

}  // namespace

// The points (and, when asked, the lines) of every series, painted as one
// path per series over the plot area. Points that fall on a pixel already
// painted by the same series add nothing, so the work and the file written
// grow with the pixels covered, not with the points.
class PointsItem : public QGraphicsItem {
  public:
    PointsItem(GraphChartView& view, QGraphicsItem* parent) : QGraphicsItem(parent), view_(view) {}
    QRectF boundingRect() const override { return area_; }
    void set_area(const QRectF& a) {
        prepareGeometryChange();
        area_ = a;
        update();
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const ChartDesc& d = view_.desc();
        if (area_.width() < 1 || area_.height() < 1) return;
        painter->save();
        painter->setClipRect(area_);
        painter->setRenderHint(QPainter::Antialiasing, false);
        const int w = static_cast<int>(std::ceil(area_.width())) + 1;
        const int h = static_cast<int>(std::ceil(area_.height())) + 1;
        std::vector<uint8_t> covered;
        // A file of vectors gets one path of markers per series; a raster
        // fills each marker itself, which needs no scan-converted path.
        const bool vectors =
            painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::SVG;
        const ChartAxis& x = d.axis(AxisId::x);
        std::vector<QPoint> line;
        for (const ChartSeries& s : d.series) {
            const ChartAxis& y = y_of(d, s);
            const QColor col = plot_color(s.color);
            covered.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
            QPainterPath dots;
            line.clear();
            const double half = s.point_size / 2.0;
            for (const ChartPoint p : s.points) {
                const double ux = x.unit(p.x), uy = y.unit(p.y);
                if (!std::isfinite(ux) || !std::isfinite(uy)) continue;
                // Far outside the plot (a zoomed view): clamped for the line, no dot.
                const double px = area_.left() + std::clamp(ux, -4.0, 5.0) * area_.width();
                const double py = area_.bottom() - std::clamp(uy, -4.0, 5.0) * area_.height();
                const QPoint at(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
                if (d.lines && (line.empty() || line.back() != at)) line.push_back(at);
                const int cx = at.x() - static_cast<int>(area_.left());
                const int cy = at.y() - static_cast<int>(area_.top());
                if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
                uint8_t& c = covered[static_cast<size_t>(cy) * static_cast<size_t>(w) +
                                     static_cast<size_t>(cx)];
                if (c) continue;
                c = 1;
                const QRectF marker(at.x() + 0.5 - half, at.y() + 0.5 - half, s.point_size,
                                    s.point_size);
                if (vectors) {
                    dots.addRect(marker);
                } else {
                    painter->fillRect(marker, col);
                }
            }
            if (line.size() > 1) {
                painter->setPen(QPen(col, 1));
                painter->setBrush(Qt::NoBrush);
                painter->drawPolyline(line.data(), static_cast<int>(line.size()));
            }
            if (vectors) painter->fillPath(dots, col);
        }
        painter->restore();
    }

  private:
    GraphChartView& view_;
    QRectF area_;
};

GraphChartView::GraphChartView(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("Chart1"));
    setRenderHint(QPainter::Antialiasing, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QChart* c = chart();
    c->legend()->hide();
    c->setAnimationOptions(QChart::NoAnimation);
    c->setBackgroundRoundness(0);
    c->setTheme(QChart::ChartThemeLight);
    points_ = new PointsItem(*this, c);
    points_->setZValue(100);
    connect(c, &QChart::plotAreaChanged, this, [this](const QRectF& a) {
        points_->set_area(a);
        fit_ticks();
    });
}

GraphChartView::~GraphChartView() = default;

void GraphChartView::show_chart(ChartDesc desc, const AxisSettings& drawn) {
    desc_ = std::move(desc);
    const ChartDesc& d = desc_;
    drawn_ = drawn;
    QChart* c = chart();
    c->removeAllSeries();
    series_.clear();
    for (QAbstractAxis* ax : c->axes()) {
        c->removeAxis(ax);
        delete ax;
    }
    // Plot names may hold "<" or "&"; the chart would take them for HTML.
    c->setTitle(plain_html(QString::fromStdString(d.title)));
    c->legend()->setVisible(d.legend);
    c->legend()->setAlignment(Qt::AlignBottom);

    for (AxisId id : all_axes) {
        const ChartAxis& a = d.axis(id);
        auto* ax = new QCategoryAxis;
        ax->setObjectName(QString::fromLatin1(axis_name(id)));
        ax->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // One grid, that of the left axis: a second one would cross it.
        if (id == AxisId::y2) ax->setGridLineVisible(false);
        // The right axis appears when a plot uses it; the left one also on an
        // empty chart.
        const bool nothing_right = !d.axis(AxisId::y2).used;
        ax->setVisible(id == AxisId::x || a.used || (id == AxisId::y1 && nothing_right));
        c->addAxis(ax, axis_alignment(id));
        axes_[static_cast<size_t>(id)] = ax;
        apply_ticks(id);
    }

    for (const ChartSeries& s : d.series) {
        auto* ser = new QScatterSeries;
        ser->setName(QString::fromStdString(s.name));
        ser->setObjectName(QStringLiteral("kind%1").arg(s.kind));
        ser->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        ser->setMarkerSize(s.point_size);
        const QColor col = plot_color(s.color);
        ser->setColor(col);
        ser->setBorderColor(col);
        c->addSeries(ser);
        ser->attachAxis(axes_[static_cast<size_t>(AxisId::x)]);
        ser->attachAxis(axes_[static_cast<size_t>(s.axis == 1 ? AxisId::y2 : AxisId::y1)]);
        series_.push_back(ser);
    }
    points_->set_area(c->plotArea());
    fit_ticks();
}

void GraphChartView::release_points() {
    for (ChartSeries& s : desc_.series) {
        s.kept = {};
        s.points = {};
    }
    points_->update();
}

void GraphChartView::apply_ticks(AxisId id) {
    QCategoryAxis* ax = axes_[static_cast<size_t>(id)];
    if (!ax) return;
    for (const QString& l : ax->categoriesLabels())
        ax->remove(l);
    // The first category starts below the range: its lower bound draws no line.
    ax->setStartValue(-1.0);
    const ChartAxis& a = desc_.axis(id);
    double last = -1.0;
    for (const AxisTick& t : a.ticks) {
        const double u = a.unit(t.value);
        if (!(u > last) || u > 1.0 + 1e-9) continue;
        ax->append(QString::fromStdString(t.label), std::min(u, 1.0));
        last = u;
    }
    ax->setRange(0.0, 1.0);
}

void GraphChartView::fit_ticks() {
    if (fitting_ || !axes_[0]) return;
    fitting_ = true;
    const QRectF plot = chart()->plotArea();
    if (plot.width() >= 10 && plot.height() >= 10) {
        for (AxisId id : all_axes) {
            QCategoryAxis* ax = axes_[static_cast<size_t>(id)];
            const QFontMetrics fm(ax->labelsFont());
            const std::vector<AxisTick> before = desc_.axis(id).ticks;
            if (id == AxisId::x) {
                // As many labels as fit side by side: guess, measure, fewer while they collide.
                int room = static_cast<int>(plot.width()) / x_first_guess;
                for (int pass = 0; pass < 4; ++pass) {
                    set_tick_room(desc_, id, room);
                    int widest = 1;
                    for (const AxisTick& t : desc_.axis(id).ticks)
                        widest =
                            std::max(widest, fm.horizontalAdvance(QString::fromStdString(t.label)));
                    const int fit = static_cast<int>(plot.width()) / (widest + least_label_gap);
                    if (static_cast<int>(desc_.axis(id).ticks.size()) <= fit) break;
                    room = std::min(room - 1, fit);
                }
            } else {
                set_tick_room(desc_, id,
                              static_cast<int>(plot.height() / (fm.height() * y_label_pitch)));
            }
            bool same = before.size() == desc_.axis(id).ticks.size();
            for (size_t i = 0; same && i < before.size(); ++i)
                same = before[i].label == desc_.axis(id).ticks[i].label;
            if (!same) apply_ticks(id);
        }
    }
    fitting_ = false;
}

QScatterSeries* GraphChartView::series_at(size_t s) const {
    return s < series_.size() ? series_[s] : nullptr;
}

QAbstractAxis* GraphChartView::axis_of(AxisId a) const {
    return axes_[static_cast<size_t>(a)];
}

QPointF GraphChartView::chart_pos(const ChartAxis& x, const ChartAxis& y, double vx,
                                  double vy) const {
    const QRectF plot = chart()->plotArea();
    return {plot.left() + x.unit(vx) * plot.width(), plot.bottom() - y.unit(vy) * plot.height()};
}

QPoint GraphChartView::position_of(size_t s, size_t p) const {
    if (s >= desc_.series.size() || p >= desc_.series[s].points.size()) return {};
    const ChartSeries& ser = desc_.series[s];
    const ChartPoint pt = ser.points[p];
    const QPointF in_chart = chart_pos(desc_.axis(AxisId::x), y_of(desc_, ser), pt.x, pt.y);
    // The pixel the points item paints the point's marker around.
    const QPointF px(std::floor(in_chart.x()) + 0.5, std::floor(in_chart.y()) + 0.5);
    return mapFromScene(chart()->mapToScene(px));
}

std::optional<std::pair<size_t, size_t>> GraphChartView::point_at(QPoint pos) const {
    std::optional<std::pair<size_t, size_t>> best;
    double best_d = 0.0;
    const QPointF at = chart()->mapFromScene(mapToScene(pos));
    const QRectF plot = chart()->plotArea();
    const ChartAxis& x = desc_.axis(AxisId::x);
    for (size_t s = desc_.series.size(); s-- > 0;) {
        const ChartSeries& ser = desc_.series[s];
        const ChartAxis& y = y_of(desc_, ser);
        const double reach = std::max<double>(click_reach, ser.point_size / 2.0);
        const ChartPoints& pts = ser.points;
        for (size_t p = 0; p < pts.size(); ++p) {
            const ChartPoint pt = pts[p];
            const double px = std::floor(plot.left() + x.unit(pt.x) * plot.width()) + 0.5;
            const double py = std::floor(plot.bottom() - y.unit(pt.y) * plot.height()) + 0.5;
            const double dx = px - at.x(), dy = py - at.y();
            const double dist = dx * dx + dy * dy;
            if (dist > reach * reach) continue;
            // Strictly nearer: of equal distances the series drawn on top keeps it.
            if (!best || dist < best_d) {
                best = std::make_pair(s, p);
                best_d = dist;
            }
        }
    }
    return best;
}

QString GraphChartView::coordinates_at(QPoint pos) const {
    const QPointF at = chart()->mapFromScene(mapToScene(pos));
    const QRectF plot = chart()->plotArea();
    if (!plot.contains(at) || plot.width() < 1 || plot.height() < 1) return {};
    const double ux = (at.x() - plot.left()) / plot.width();
    const double uy = (plot.bottom() - at.y()) / plot.height();
    auto number = [](double v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.6g", v);
        return QString::fromLatin1(buf);
    };
    QString text = QStringLiteral("x = ") + number(desc_.axis(AxisId::x).value(ux));
    const bool right = desc_.axis(AxisId::y2).used;
    if (desc_.axis(AxisId::y1).used || !right)
        text += QStringLiteral("   y1 = ") + number(desc_.axis(AxisId::y1).value(uy));
    if (right) text += QStringLiteral("   y2 = ") + number(desc_.axis(AxisId::y2).value(uy));
    return text;
}

bool GraphChartView::zoom_units(double x0, double x1, double y0, double y1) {
    ChartDesc next = desc_;
    if (!zoom_axis(next, AxisId::x, x0, x1, drawn_)) return false;
    for (AxisId id : {AxisId::y1, AxisId::y2})
        if (!zoom_axis(next, id, y0, y1, drawn_)) return false;
    show_chart(std::move(next), drawn_);
    emit view_changed();
    return true;
}

bool GraphChartView::zoom_to(const QRect& r) {
    const QRectF plot = chart()->plotArea();
    if (plot.width() < 1 || plot.height() < 1) return false;
    const QPointF a = chart()->mapFromScene(mapToScene(r.topLeft()));
    const QPointF b = chart()->mapFromScene(mapToScene(r.bottomRight()));
    auto ux = [&](double cx) { return (cx - plot.left()) / plot.width(); };
    auto uy = [&](double cy) { return (plot.bottom() - cy) / plot.height(); };
    return zoom_units(ux(a.x()), ux(b.x()), uy(b.y()), uy(a.y()));
}

bool GraphChartView::pan_by(double dx, double dy) {
    return zoom_units(dx, 1.0 + dx, dy, 1.0 + dy);
}

bool GraphChartView::zoom_about(QPoint pos, double factor) {
    const QRectF plot = chart()->plotArea();
    if (plot.width() < 1 || plot.height() < 1 || !(factor > 0.0)) return false;
    const QPointF at = chart()->mapFromScene(mapToScene(pos));
    const double cx = std::clamp((at.x() - plot.left()) / plot.width(), 0.0, 1.0);
    const double cy = std::clamp((plot.bottom() - at.y()) / plot.height(), 0.0, 1.0);
    return zoom_units(cx - cx * factor, cx + (1.0 - cx) * factor, cy - cy * factor,
                      cy + (1.0 - cy) * factor);
}

void GraphChartView::reset_zoom() {
    ChartDesc next = desc_;
    reset_view(next, drawn_);
    show_chart(std::move(next), drawn_);
    emit view_changed();
}

void GraphChartView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A press starts a rubber band; released where it began, it is a
        // click on the point nearest to it (if any).
        if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
        band_origin_ = pos;
        band_->setGeometry(QRect(pos, QSize()));
        band_->show();
        event->accept();
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        panning_ = true;
        pan_from_ = pos;
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void GraphChartView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (band_ && band_->isVisible()) band_->setGeometry(QRect(band_origin_, pos).normalized());
    if (panning_) {
        const QRectF plot = chart()->plotArea();
        const QPoint moved = pos - pan_from_;
        if (plot.width() >= 1 && plot.height() >= 1 && !moved.isNull()) {
            pan_by(-moved.x() / plot.width(), moved.y() / plot.height());
            pan_from_ = pos;
        }
    }
    emit coordinates_changed(coordinates_at(pos));
    QChartView::mouseMoveEvent(event);
}

void GraphChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && band_ && band_->isVisible()) {
        band_->hide();
        const QRect r = QRect(band_origin_, event->position().toPoint()).normalized();
        if (r.width() >= band_least && r.height() >= band_least) {
            zoom_to(r);
        } else if (auto hit = point_at(band_origin_)) {
            emit point_clicked(static_cast<int>(hit->first), static_cast<int>(hit->second));
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::MiddleButton && panning_) {
        panning_ = false;
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void GraphChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !point_at(event->position().toPoint())) {
        if (band_) band_->hide();
        reset_zoom();
        event->accept();
        return;
    }
    QChartView::mouseDoubleClickEvent(event);
}

void GraphChartView::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y();
    if (steps == 0) return QChartView::wheelEvent(event);
    zoom_about(event->position().toPoint(), steps > 0 ? wheel_in : 1.0 / wheel_in);
    event->accept();
}

void GraphChartView::keyPressEvent(QKeyEvent* event) {
    const QPoint centre = viewport()->rect().center();
    switch (event->key()) {
        case Qt::Key_Left:
            pan_by(-key_pan, 0.0);
            break;
        case Qt::Key_Right:
            pan_by(key_pan, 0.0);
            break;
        case Qt::Key_Up:
            pan_by(0.0, key_pan);
            break;
        case Qt::Key_Down:
            pan_by(0.0, -key_pan);
            break;
        case Qt::Key_Home:
            reset_zoom();
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoom_about(centre, wheel_in);
            break;
        case Qt::Key_Minus:
            zoom_about(centre, 1.0 / wheel_in);
            break;
        default:
            QChartView::keyPressEvent(event);
            return;
    }
    event->accept();
}

void GraphChartView::leaveEvent(QEvent* event) {
    emit coordinates_changed(QString());
    QChartView::leaveEvent(event);
}

QImage GraphChartView::image() {
    return grab().toImage();
}

namespace {

constexpr double inch_metres = 0.0254;

bool write_picture(GraphChartView& view, QSaveFile& file, bool svg, int dpi) {
    if (svg) {
        QSvgGenerator gen;
        gen.setOutputDevice(&file);
        gen.setSize(view.size());
        gen.setViewBox(QRect(QPoint(0, 0), view.size()));
        if (dpi > 0) gen.setResolution(dpi);
        gen.setTitle(QString::fromStdString(view.desc().title));
        QPainter painter;
        if (!painter.begin(&gen)) return false;
        view.render(&painter);
        return painter.end();
    }
    QImage image = view.image();
    if (dpi > 0) {
        const int dpm = static_cast<int>(std::lround(dpi / inch_metres));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
    }
    return image.save(&file, "PNG");
}

}  // namespace

bool save_chart(GraphChartView& view, const QString& path, QString& error, QSize size, int dpi) {
    const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    if (!svg && !path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        error = QStringLiteral("画像は .png か .svg で保存します");
        return false;
    }
    // Another size: the same chart drawn anew off screen at that size.
    std::unique_ptr<GraphChartView> sized;
    GraphChartView* source = &view;
    if (size.isValid() && !size.isEmpty() && size != view.size()) {
        sized = std::make_unique<GraphChartView>();
        sized->setAttribute(Qt::WA_DontShowOnScreen);
        sized->resize(size);
        sized->show();
        sized->show_chart(view.desc(), view.drawn());
        QApplication::processEvents();
        source = sized.get();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    const bool written = write_picture(*source, file, svg, dpi);
    if (!written || file.error() != QFileDevice::NoError) {
        error = file.error() != QFileDevice::NoError ? file.errorString()
                                                     : QStringLiteral("画像を書けません");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool draw_chart_file(const ChartDesc& d, const std::string& path, std::string& error) {
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance()) {
        // No display is needed to draw into a file.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "quenvor-cli";
        static char* argv[] = {name, nullptr};
        // Notes of the offscreen platform are no news on a command line.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
            if (type == QtCriticalMsg || type == QtFatalMsg) {
                std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());
            }
        });
        app = std::make_unique<QApplication>(argc, argv);
        std::setlocale(LC_NUMERIC, "C");  // number texts stay the engine's
        apply_ui_font(*app);
    }
    GraphChartView view;
    const bool sized = d.image_width > 0 && d.image_height > 0;
    view.resize(sized ? QSize(d.image_width, d.image_height) : chart_view_size());
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    view.show_chart(d);
    QApplication::processEvents();
    QString why;
    const bool ok = save_chart(view, QString::fromStdString(path), why, {}, d.image_dpi);
    error = why.toStdString();
    return ok;
}

}  // namespace qv
