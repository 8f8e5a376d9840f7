/*
 * GoogleTest finds these overloads by argument-dependent lookup; strings are followed by their
 * UTF-16 units in hex, so that look-alikes such as a blank and a no-break space can be told apart.
 */
#pragma once

// Readable failure messages for the Qt text types the text tests compare.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << "\" (";
    for (const QChar c : text)
        *os << ' ' << std::hex << int(c.unicode()) << std::dec;
    *os << " )";
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[';
    for (const QString &s : list) {
        PrintTo(s, os);
        *os << ',';
    }
    *os << ']';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << "bytes(" << bytes.toHex(' ').toStdString() << ')';
}
