// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in Japanese through its qtbase_ja translation, with the few
// it lacks, and a Japanese system locale for Qt's dialogs.
#include "ui/translations.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qv {

namespace {

// Texts of Qt 6's print dialog that qtbase_ja does not translate (its
// catalogue predates them).
class MissingQtTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QPrintSettingsOutput") != 0 || !source) return {};
        static const struct {
            const char* source;
            const char* ja;
        } texts[] = {
            {"Pages", "ページ指定"},
            {"Double Sided Printing", "両面印刷"},
            {"Off", "オフ"},
            {"Long side binding", "長辺綴じ"},
            {"Short side binding", "短辺綴じ"},
        };
        for (const auto& t : texts) {
            if (qstrcmp(source, t.source) == 0) return QString::fromUtf8(t.ja);
        }
        return {};
    }
};

}  // namespace

void use_japanese_locale() {
    // Qt's system locale follows the messages' category, its dates the
    // time's; LC_ALL would override both. The rest stays the user's.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        qunsetenv("LC_ALL");
        qputenv("LANG", all);
    }
    qputenv("LC_MESSAGES", "ja_JP.UTF-8");
    qputenv("LC_TIME", "ja_JP.UTF-8");
}

bool install_qt_translations(QCoreApplication& app) {
    auto* t = new QTranslator(&app);
    if (!t->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    if (!QCoreApplication::installTranslator(t)) return false;
    // Installed last, asked first; it answers only for its own texts.
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
    return true;
}

}  // namespace qv
