// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts on screen: plain-text labels, named radio buttons and menu items.
#include "ui/labels.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>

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

QRadioButton* radio_button(const QString& name, const char* text, QWidget* parent) {
    auto* b = new QRadioButton(u8(text), parent);
    b->setObjectName(name);
    return b;
}

QAction* menu_item(QMenu* menu, const char* name, const char* text) {
    QAction* a = menu->addAction(u8(text));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

}  // namespace qv
