#pragma once

// The desktop program's command line:
//
//   sorvane [--workdir DIR] [--connect-to ENTRY]... [--site S] [--list INPUT]
//           [--screenshots DIR] [ADDRESS]
//
// --workdir and --connect-to as for sorvane-cli. ADDRESS goes into the input
// box as a paste does (the desktop entry passes a dropped address); a second
// start hands it to the running window. --list types INPUT into the input box
// once the window is ready and asks for the album list (with --site choosing
// the site type first); --screenshots then photographs the window and its
// dialogs into DIR and ends the program.

#include <QString>
#include <QStringList>

struct AppOptions {
    QString workDir;
    QStringList connectTo;
    int site = -1;          // -1: as the input box recognises it
    QString listInput;
    QString input;          // ADDRESS: the first argument that is no option
    QString screenshotDir;
    bool help = false;
    bool version = false;
    QString error;          // a usage error; empty when the line was good
    QString helpText;
};

AppOptions ParseAppOptions(const QStringList &arguments);
