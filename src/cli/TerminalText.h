#pragma once

// What the command line writes for a person to read: texts from the sites
// (album names, messages, addresses) pass through here, so that no escape
// sequence or control character of a hostile page reaches the terminal.

#include <QString>
#include <QStringView>

// text with every control character (C0, DEL, C1) but the line break and
// the tab shown as '?'.
QString TerminalText(QStringView text);
