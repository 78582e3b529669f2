// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor: the calculator's main window.
#include <clocale>
#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>

#include "quenvor/version.h"
#include "ui/form_main.h"
#include "ui/translations.h"
#include "ui/ui_fonts.h"

namespace {

// The exit status of a command line that cannot be used.
constexpr int exit_usage = 2;

// Qt's own options, which QApplication takes out of the command line: the
// parser must know them (and their values) to tell the file from them, but
// --help does not list them as the program's.
constexpr const char* qt_value_options[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger", "name",    "title",
    "visual"};
constexpr const char* qt_flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void hidden(QCommandLineParser& p, const char* name, bool with_value) {
    QCommandLineOption o(QString::fromLatin1(name));
    if (with_value) o.setValueName(QStringLiteral("value"));
    o.setFlags(QCommandLineOption::HiddenFromHelp);
    p.addOption(o);
}

void print(std::FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is read before any window exists, so --help and
    // --version work without a display.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Quenvor, a calculator for numeric and symbolic algebra (a window with a "
                       "Japanese user interface).\nquenvor-cli runs the same engine without a "
                       "window; see quenvor(1)."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("An expression-data file (.SEQ) read at start."),
                                 QStringLiteral("[file]"));
    for (const char* o : qt_value_options)
        hidden(parser, o, true);
    for (const char* o : qt_flags)
        hidden(parser, o, false);

    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool parsed = parser.parse(args);
    if (parsed && (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))) {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("quenvor"));
        print(stdout, parser.helpText());
        return 0;
    }
    if (parsed && parser.isSet(version)) {
        print(stdout, QStringLiteral("quenvor " QV_VERSION "\n"));
        return 0;
    }
    if (!parsed || parser.positionalArguments().size() > 1) {
        const QString why = parsed ? QStringLiteral("only one file can be read at start: ") +
                                         parser.positionalArguments().join(QLatin1Char(' '))
                                   : parser.errorText();
        print(stderr, QStringLiteral("quenvor: ") + why +
                          QStringLiteral("\nquenvor --help lists the options.\n"));
        return exit_usage;
    }

    qv::use_japanese_locale();
    QApplication app(argc, argv);
    // Qt has set the user's locale; the engine's number texts must not follow it.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quenvor"));
    QApplication::setApplicationVersion(QStringLiteral(QV_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(QV_APP_ID));
    qv::install_qt_translations(app);
    qv::apply_ui_font(app);

    qv::TForm_Main form;
    form.show();
    // One optional file name: expression data read at start.
    QStringList start{args.value(0)};
    start << parser.positionalArguments();
    form.open_start_file(start);
    return QApplication::exec();
}
