#pragma once

// The marker toolkit every reader cuts its pages with, the escape decoders and
// the code-page conversions. Free functions without state; any thread may call
// them. Positions and lengths count UTF-16 code units; a missing position is -1.
//
// Markers, separators and substrings are expected to be non-empty. An empty
// one is treated as a missing marker, so no operation can loop forever.
// CutBetween, SkipPast, TruncateAt, SplitBy, CountOf, UnescapeUnicode,
// DecodeHtmlEntities and the conversions take time linear in the text, also
// when a reader walks a whole page with CUT_CONSUME.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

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
// Drops through each marker in turn: what precedes its first occurrence goes,
// together with the marker; a missing marker leaves the text alone.
void DropThrough(QString &text, std::initializer_list<QStringView> markers);
// Cuts at each marker in turn: keeps what precedes its first occurrence.
void CutAt(QString &text, std::initializer_list<QStringView> markers);
// What precedes the first marker; empty when it is missing.
QString TextBefore(const QString &text, QStringView marker);
// Non-overlapping occurrences, counted left to right.
qsizetype CountOf(QStringView text, QStringView sub);
// count + 1 pieces when the separator occurs count > 0 times; none otherwise.
qsizetype SplitBy(const QString &text, QStringView separator, QStringList &pieces);

// The first count code units of text (all of it when shorter), one fewer
// when the cut would keep half a surrogate pair: a cut never leaves half a
// character.
QStringView LeftWhole(QStringView text, qsizetype count);

// "\u" and four hexadecimal digits become that code unit; an escape followed
// by fewer than four code units loses only its "\u".
QString UnescapeUnicode(const QString &text);
// &quot; &amp; &lt; &gt; &nbsp; &hellip; &#39;, as if replaced in that order
// ("&amp;lt;" becomes "<"); nothing else.
void DecodeHtmlEntities(QString &text);
// Removes every "<...>" up to the first empty tag body. Meant for short texts
// (captions, titles): each distinct tag costs one pass over the text.
QString StripTags(const QString &text);
// "|"-separated lists replaced piece by piece when both hold the same number
// of separators; otherwise the whole from-list by the whole to-list.
void ReplacePairs(QString &text, const QString &fromList, const QString &toList);
// Percent escapes of the text's GBK bytes, read as UTF-8 or GBK. Stops at the
// first malformed escape and after 1023 bytes; '+' stays '+'.
QString UrlDecode(const QString &text, bool utf8);

// Code pages the sites and the settings files use. The "ANSI code page" is
// GBK on every platform: the sites and the stored files speak it.
enum CodePage : int {
    CP_GBK = 936,
    CP_BIG5 = 950,
    CP_EUCKR = 51949,
    CP_UTF8 = 65001,
    CP_ANSI = CP_GBK,
};

// Text to code page 936; characters GBK cannot hold become '?'.
QByteArray ToGbk(QStringView text);
// Text to any of the supported code pages (the inverse of FromCodePage);
// characters the code page cannot hold become '?'. Empty for any other code
// page.
QByteArray ToCodePage(QStringView text, int codePage);
// The UTF-16 code units as they are, little-endian, without a byte-order mark
// (the settings, history and description files store text this way).
QByteArray ToUtf16Le(QStringView text);
// Exactly bytes.size() bytes converted (embedded NULs included). A broken
// byte sequence, also a lead byte at the very end, becomes U+FFFD; nothing is
// carried over to the next call. Empty for any other code page.
QString FromCodePage(QByteArrayView bytes, int codePage);
// Well-formed by the lead/continuation rule and at least one byte >= 0x80.
bool IsUtf8(QByteArrayView bytes);
// UTF-16 code units as stored, without a byte-order mark; an odd last byte is
// half a unit and is dropped.
QString FromUtf16(QByteArrayView bytes, bool bigEndian);
// A text file a user wrote with whatever editor: UTF-16 (either order) or
// UTF-8 by its byte-order mark; without one each line on its own, as UTF-8
// when it is valid UTF-8 and as GBK otherwise, so one stray line does not
// turn the whole file into the other encoding.
QString DecodeUserTextFile(QByteArrayView bytes);

// A draw of 0..32767 divided by 32767 with sixteen decimals and "\n"
// ("0.4273..." or, for the top draw, "1.0000000000000000"): a cache-busting
// request parameter. Two calls in the same second give the same text.
QString RandomFraction();
// The same for a given second since the epoch.
QString RandomFractionFor(qint64 seconds);
// Writes FF FE and the bytes to folder/name (name "1.txt" when empty),
// replacing an older file. The folder is explicit: an empty one writes
// nothing, never into the process's current folder by accident.
bool WriteUtf16File(const QString &folder, const QString &name, QByteArrayView bytes);
