/*
 * Turns the program's arguments into an AppOptions value without printing, exiting or acting on
 * anything. The options are declared on a local parser, the help text is taken from it, and only
 * then are the arguments parsed and copied over. Syntax errors, bad connect entries and unknown
 * sites all end up in the one error field, so a caller has to look there before relying on the
 * rest.
 */
#include "AppOptions.h"

#include "core/SiteTable.h"
#include "net/NetSession.h"

#include <QCommandLineParser>

// The first element of arguments must be the program's name: the parser skips it.
AppOptions ParseAppOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sorvane: lists and downloads photo albums."));
    // Help and version are plain flags here: parse() only records them, and the caller decides
    // what to show.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Shows the version."));
    const QCommandLineOption workDir(QStringLiteral("workdir"),
                                     QStringLiteral("The settings folder (default: $SORVANE_HOME, else the current "
                                                    "folder when it holds a soft.dat, else ~/.config/Sorvane)."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption connectTo(QStringLiteral("connect-to"),
                                       QStringLiteral("HOST:PORT:CONNECT-HOST:CONNECT-PORT, repeatable."),
                                       QStringLiteral("ENTRY"));
    const QCommandLineOption site(QStringLiteral("site"),
                                  QStringLiteral("The site type for --list: 0..19 or its short name."),
                                  QStringLiteral("S"));
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("Asks for the album list of INPUT once started."),
                                  QStringLiteral("INPUT"));
    const QCommandLineOption screenshots(QStringLiteral("screenshots"),
                                         QStringLiteral("Writes screenshots to DIR, then ends."),
                                         QStringLiteral("DIR"));
    parser.addOptions({help, version, workDir, connectTo, site, list, screenshots});
    parser.addPositionalArgument(QStringLiteral("address"),
                                 QStringLiteral("Goes into the input box; a running window takes it."),
                                 QStringLiteral("[ADDRESS]"));

    AppOptions options;
    // Parsed before the application object exists, so the help names the
    // program itself.
    options.helpText = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("sorvane"));
    // On failure only helpText and error are filled; the other fields keep their defaults, such as
    // site -1.
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    // A desktop may pass several dropped addresses: the input box takes one.
    if (!parser.positionalArguments().isEmpty())
        options.input = parser.positionalArguments().first();
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    // An option that was not given yields an empty string, and one given several times yields its
    // last value; values() below keeps every entry in order.
    options.workDir = parser.value(workDir);
    options.connectTo = parser.values(connectTo);
    // The loop does not stop at a bad entry, so with several the message names the last one, and
    // the list itself stays as given.
    for (const QString &entry : std::as_const(options.connectTo)) {
        if (!Net::ConnectToEntryValid(entry))
            options.error = QStringLiteral("--connect-to: expected HOST:PORT:CONNECT-HOST:CONNECT-PORT: '%1'").arg(entry);
    }
    options.listInput = parser.value(list);
    options.screenshotDir = parser.value(screenshots);
    // Without --site the field keeps -1. An unknown name also leaves a negative number, so only
    // error tells the two apart; its message replaces one set by the loop above.
    if (parser.isSet(site)) {
        options.site = SiteTypeFromName(parser.value(site));
        if (options.site < 0)
            options.error = QStringLiteral("Unknown site: %1").arg(parser.value(site));
    }
    return options;
}
