// SPDX-License-Identifier: GPL-3.0-or-later
// Toolbar icons with a grey disabled state.
#include "ui/tool_icon.h"

#include <QPixmap>

namespace qv {

QImage disabled_image(const QImage& normal) {
    QImage img = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            // Grey, lifted toward the light background of a toolbar.
            const int g = 128 + qGray(p) / 2;
            line[x] = qRgba(g, g, g, qAlpha(p) * 2 / 5);
        }
    }
    return img;
}

QIcon tool_icon(const QString& name) {
    const QIcon svg(QStringLiteral(":/icons/%1.svg").arg(name));
    QIcon icon;
    for (int size : {16, 22, 32, 48}) {
        const QPixmap normal = svg.pixmap(size, size);
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(disabled_image(normal.toImage())), QIcon::Disabled);
    }
    return icon;
}

}  // namespace qv
