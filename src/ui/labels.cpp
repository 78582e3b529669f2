// SPDX-License-Identifier: GPL-3.0-or-later
// Labels that always show plain text.
#include "ui/labels.h"

namespace qv {

QLabel* make_label(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

QString plain_html(const QString& text) {
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    return html;
}

}  // namespace qv
