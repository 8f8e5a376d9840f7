#pragma once

// The command line of sorvane-cli as its contract fixes it, parsed into
// plain values. Parsing has no side effects, so tests call it with tables.

#include "core/SiteSettings.h"
#include "net/Pacing.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class CliCommand { None, List, Download, GetList, Sites, Settings, Help, Version };

struct CliOptions {
    CliCommand command = CliCommand::None;

    // GLOBAL
    QString workDir;           // empty: the current folder
    QString cookieFile;
    QString cookiesFromBrowser; // BROWSER[:PROFILE], checked against the browsers known
    QStringList connectTo;
    // --sleep-request: the pacing of every host for this run, over the
    // site table's and the extended settings'
    std::optional<Pacing> sleepRequest;

    // list / download
    std::optional<int> site;   // --site, as a site type 0..19
    int qqSub = 0;             // --qq
    bool json = false;         // also for sites
    QString input;             // INPUT, exactly as a user types it
    QString albums = QStringLiteral("all");
    QString saveDir;           // --save (download, get-list)
    std::optional<bool> answer; // --yes / --no

    // get-list
    QString listFile;
    std::optional<int> threads;
    std::optional<int> timeoutSec;
    std::optional<int> minSizeK;
    std::optional<int> maxSizeK;

    // download: the download parameters of this run, as typed; checked
    // against the site's stored ones by the download-parameters dialog's rule
    DownSetTexts runDownSet;
    // settings: the KEY=VALUE assignments of --set (and the operands after it)
    QStringList assignments;
    bool setGiven = false;
    // --help after a command word: the help of that command (settings has its own)
    CliCommand helpFor = CliCommand::None;
};

// What --connect-to and SORVANE_CONNECT_TO take (Net::ConnectToEntryValid).
inline constexpr char kConnectToForm[] = "expected HOST:PORT:CONNECT-HOST:CONNECT-PORT";

// Parses the arguments after the program name. False with error set on a
// usage error (exit status 2).
bool ParseCliArguments(const QStringList &args, CliOptions &options, QString &error);

// The album positions (0-based, in list order, each once) that a --albums
// selection ticks in a list of count albums: "all", or 1-based row numbers
// and ranges such as "1,3-5". nullopt with error set for a malformed
// selection or a row the list does not have.
std::optional<QList<int>> ParseAlbumSelection(const QString &selection, int count, QString &error);

// The text of --help.
QString CliUsage();
// The text of `settings --help`: the command and every key --set takes.
QString CliSettingsUsage();
