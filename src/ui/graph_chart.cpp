// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a chart description with Qt Charts, and saving the picture.
#include "ui/graph_chart.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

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

QAbstractAxis* make_axis(const ChartAxis& a) {
    if (a.log) {
        auto* ax = new QLogValueAxis;
        ax->setBase(10.0);
        ax->setLabelFormat(QStringLiteral("%g"));
        ax->setRange(a.min, a.max);
        ax->setMinorTickCount(-1);
        return ax;
    }
    auto* ax = new QValueAxis;
    ax->setLabelFormat(QStringLiteral("%g"));
    ax->setRange(a.min, a.max);
    // Labels on whole multiples of the step, as an automatic range shows them.
    ax->setTickType(QValueAxis::TicksDynamic);
    ax->setTickAnchor(std::ceil(a.min / a.step) * a.step);
    ax->setTickInterval(a.step);
    return ax;
}

constexpr int click_slack = 3;  // pixels around a marker that still hit it

}  // namespace

GraphChartView::GraphChartView(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("Chart1"));
    setRenderHint(QPainter::Antialiasing, false);
    QChart* c = chart();
    c->legend()->hide();
    c->setAnimationOptions(QChart::NoAnimation);
    c->setBackgroundRoundness(0);
    c->setTheme(QChart::ChartThemeLight);
}

void GraphChartView::show_chart(const ChartDesc& d) {
    desc_ = d;
    QChart* c = chart();
    c->removeAllSeries();
    series_.clear();
    for (QAbstractAxis* ax : c->axes()) {
        c->removeAxis(ax);
        delete ax;
    }
    // Plot names may hold "<" or "&"; the chart would take them for HTML.
    c->setTitle(plain_html(QString::fromStdString(d.title)));

    for (AxisId id : all_axes) {
        const ChartAxis& a = d.axis(id);
        QAbstractAxis* ax = make_axis(a);
        ax->setObjectName(QString::fromLatin1(axis_name(id)));
        // One grid, that of the left axis: a second one would cross it.
        if (id == AxisId::y2) ax->setGridLineVisible(false);
        // The right axis appears when a plot uses it; the left one also on an
        // empty chart.
        const bool nothing_right = !d.axis(AxisId::y2).used;
        ax->setVisible(id == AxisId::x || a.used || (id == AxisId::y1 && nothing_right));
        c->addAxis(ax, axis_alignment(id));
        axes_[static_cast<size_t>(id)] = ax;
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
        // One image painted per point instead of a graphics item per point:
        // tens of thousands of points draw in a fraction of the time. Clicks
        // are found by point_at, not by the markers.
        QImage marker(s.point_size, s.point_size, QImage::Format_ARGB32_Premultiplied);
        marker.fill(col);
        ser->setLightMarker(marker);
        QList<QPointF> pts;
        pts.reserve(static_cast<qsizetype>(s.points.size()));
        for (const ChartPoint& p : s.points)
            pts.append(QPointF(p.x, p.y));
        ser->replace(pts);
        c->addSeries(ser);
        ser->attachAxis(axes_[static_cast<size_t>(AxisId::x)]);
        ser->attachAxis(axes_[static_cast<size_t>(s.axis == 1 ? AxisId::y2 : AxisId::y1)]);
        series_.push_back(ser);
    }
}

QScatterSeries* GraphChartView::series_at(size_t s) const {
    return s < series_.size() ? series_[s] : nullptr;
}

QAbstractAxis* GraphChartView::axis_of(AxisId a) const {
    return axes_[static_cast<size_t>(a)];
}

QPoint GraphChartView::position_of(size_t s, size_t p) const {
    if (s >= series_.size() || p >= desc_.series[s].points.size()) return {};
    const ChartPoint& pt = desc_.series[s].points[p];
    const QPointF in_chart = chart()->mapToPosition(QPointF(pt.x, pt.y), series_[s]);
    return mapFromScene(chart()->mapToScene(in_chart));
}

std::optional<std::pair<size_t, size_t>> GraphChartView::point_at(QPoint pos) const {
    std::optional<std::pair<size_t, size_t>> best;
    double best_d = 0.0;
    for (size_t s = series_.size(); s-- > 0;) {
        const double reach = desc_.series[s].point_size / 2.0 + click_slack;
        const auto& pts = desc_.series[s].points;
        for (size_t p = 0; p < pts.size(); ++p) {
            const QPoint at = position_of(s, p);
            const double dx = at.x() - pos.x(), dy = at.y() - pos.y();
            if (std::fabs(dx) > reach || std::fabs(dy) > reach) continue;
            const double dist = dx * dx + dy * dy;
            if (!best || dist < best_d) {
                best = std::make_pair(s, p);
                best_d = dist;
            }
        }
        if (best) return best;  // the series drawn on top wins
    }
    return best;
}

void GraphChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (auto hit = point_at(event->position().toPoint())) {
            emit point_clicked(static_cast<int>(hit->first), static_cast<int>(hit->second));
            event->accept();
            return;
        }
    }
    QChartView::mousePressEvent(event);
}

QImage GraphChartView::image() {
    return grab().toImage();
}

bool save_chart(GraphChartView& view, const QString& path, QString& error) {
    const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    if (!svg && !path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        error = QStringLiteral("画像は .png か .svg で保存します");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    bool written = false;
    if (svg) {
        QSvgGenerator gen;
        gen.setOutputDevice(&file);
        gen.setSize(view.size());
        gen.setViewBox(QRect(QPoint(0, 0), view.size()));
        gen.setTitle(QString::fromStdString(view.desc().title));
        QPainter painter;
        written = painter.begin(&gen);
        if (written) {
            view.render(&painter);
            written = painter.end();
        }
    } else {
        written = view.image().save(&file, "PNG");
    }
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
    view.resize(chart_view_size());
    view.show_chart(d);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QApplication::processEvents();
    QString why;
    const bool ok = save_chart(view, QString::fromStdString(path), why);
    error = why.toStdString();
    return ok;
}

}  // namespace qv
