#pragma once

// The marker toolkit every reader cuts its pages with, the escape decoders and
// the code-page conversions. Free functions without state; any thread may call
// them. Positions and lengths count UTF-16 code units; a missing position is -1.
//
// Markers, separators and substrings are expected to be non-empty. An empty
// one is treated as a missing marker, so no operation can loop forever.

#include <QByteArray>
#include <QString>
#include <QStringList>

// CutBetween flags; they combine.
enum CutFlag : int {
    CUT_CONSUME = 1, // on a found start marker the text becomes what follows it
    CUT_TO_END = 2,  // a missing end marker yields the rest instead of nothing
};

// The value between the first start marker and the following end marker.
QString CutBetween(QString &text, QStringView start, QStringView end, int flags = 0);
// Removes what precedes the first marker (and the marker too when include is
// set); returns the marker's former position or -1 with the text unchanged.
qsizetype SkipPast(QString &text, QStringView marker, bool include = true);
// Keeps what precedes the first marker; returns its position or -1.
qsizetype TruncateAt(QString &text, QStringView marker);
// What precedes the first marker; empty when it is missing.
QString TextBefore(const QString &text, QStringView marker);
// Non-overlapping occurrences, counted left to right.
qsizetype CountOf(QStringView text, QStringView sub);
// count + 1 pieces when the separator occurs count > 0 times; none otherwise.
qsizetype SplitBy(const QString &text, QStringView separator, QStringList &pieces);

QString UnescapeUnicode(const QString &text);
void DecodeHtmlEntities(QString &text);
QString StripTags(const QString &text);
void ReplacePairs(QString &text, const QString &fromList, const QString &toList);
QString UrlDecode(const QString &text, bool utf8);

// Code pages the sites and the settings files use. The "ANSI code page" of
// the original platform is GBK everywhere here.
enum CodePage : int {
    CP_GBK = 936,
    CP_BIG5 = 950,
    CP_EUCKR = 51949,
    CP_UTF8 = 65001,
    CP_ANSI = CP_GBK,
};

// Text to code page 936; characters GBK cannot hold become '?'.
QByteArray ToGbk(QStringView text);
// Text to any of the supported code pages (the inverse of FromCodePage).
QByteArray ToCodePage(QStringView text, int codePage);
// Exactly bytes.size() bytes converted (embedded NULs included).
QString FromCodePage(QByteArrayView bytes, int codePage);
// Well-formed by the lead/continuation rule and at least one byte >= 0x80.
bool IsUtf8(QByteArrayView bytes);

// "0." and sixteen digits and "\n": a cache-busting request parameter.
QString RandomFraction();
// Writes FF FE and the bytes to folder/name (name "1.txt" when empty).
// The folder is explicit: never the process's current folder by accident.
bool WriteUtf16File(const QString &folder, const QString &name, QByteArrayView bytes);
