// SPDX-License-Identifier: GPL-3.0-or-later
// Toolbar icons with a disabled state that reads as disabled.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace qv {

// :/icons/<name>.svg, with its disabled pixmaps drawn grey and faint, so a
// command a run has locked is visibly off on every style.
QIcon tool_icon(const QString& name);

// The disabled form of an icon's image: grey, lighter, half transparent.
QImage disabled_image(const QImage& normal);

}  // namespace qv
