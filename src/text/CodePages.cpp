// Conversions between text and the code pages of the sites and the settings
// files. UTF-8 goes through Qt's own codec; 936, 950 and 51949 through Qt's
// ICU converters, opened fresh for every call: an ICU converter keeps its
// error flag across resetState(), and one shared between calls (or threads)
// would carry a half-read character from one call into the next.

#include "text/TextToolkit.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

namespace {

// ICU's names for the tables that give the Windows results. "CP950" and
// "CP949" would pick IBM tables. For 51949 the Unified Hangul table reads
// every EUC-KR byte pair (and knows the euro and registered signs that the
// older EUC-KR table lacks); what it writes outside the EUC area is cut
// back to '?' below.
const char *IcuName(int codePage)
{
    switch (codePage) {
    case CP_GBK:
        return "GBK";
    case CP_BIG5:
        return "Big5";
    case CP_EUCKR:
        return "windows-949";
    default:
        return nullptr;
    }
}

bool IsEucByte(uchar b) { return b >= 0xA1 && b <= 0xFE; }

// Replaces every two-byte character outside the EUC-KR area (the Unified
// Hangul extension) by '?'. In this table 0x80 and 0xFF stand alone and
// every other byte from 0x81 on leads a pair.
void KeepEucArea(QByteArray &bytes)
{
    qsizetype out = 0;
    char *data = bytes.data();
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar lead = uchar(data[i]);
        if (lead <= 0x80 || lead == 0xFF || i + 1 == bytes.size()) {
            data[out++] = data[i++];
            continue;
        }
        const uchar trail = uchar(data[i + 1]);
        if (IsEucByte(lead) && IsEucByte(trail)) {
            data[out++] = char(lead);
            data[out++] = char(trail);
        } else {
            data[out++] = '?';
        }
        i += 2;
    }
    bytes.truncate(out);
}

} // namespace

QByteArray ToGbk(QStringView text)
{
    return ToCodePage(text, CP_GBK);
}

QByteArray ToUtf16Le(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray ToCodePage(QStringView text, int codePage)
{
    if (codePage == CP_UTF8)
        return text.toUtf8();
    const char *name = IcuName(codePage);
    if (!name || text.isEmpty())
        return {};

    // ICU holds a high surrogate at the very end for a low one that never
    // comes, and the stateless converter then drops it: write '?' for it,
    // as for any other character the code page cannot hold.
    const bool loneHighAtEnd = text.back().isHighSurrogate();
    QStringEncoder encoder(name, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(loneHighAtEnd ? text.chopped(1) : text);
    if (loneHighAtEnd)
        bytes.append('?');
    if (codePage == CP_EUCKR)
        KeepEucArea(bytes);
    return bytes;
}

QString FromCodePage(QByteArrayView bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    if (codePage == CP_UTF8)
        return QString::fromUtf8(bytes);
    const char *name = IcuName(codePage);
    if (!name)
        return {};

    // A lead byte at the very end would be held for a next call that never
    // comes and so vanish. Followed by a blank, which is never a trail byte,
    // it decodes as U+FFFD like any other broken pair; the blank is cut off
    // again.
    QByteArray padded;
    const bool mayEndInLead = uchar(bytes.back()) >= 0x80;
    if (mayEndInLead) {
        padded.reserve(bytes.size() + 1);
        padded.append(bytes).append(' ');
        bytes = padded;
    }
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (mayEndInLead)
        text.chop(1);
    // The decoder reserves two code units per byte; pages are large.
    if (text.capacity() > 2 * text.size() + 4096)
        text.squeeze();
    return text;
}

bool IsUtf8(QByteArrayView bytes)
{
    int expected = 0;
    bool high = false;
    for (const char c : bytes) {
        const uchar b = uchar(c);
        if (expected > 0) {
            if (b < 0x80 || b > 0xBF)
                return false;
            --expected;
            continue;
        }
        if (b < 0x80)
            continue;
        high = true;
        if (b >= 0xFC && b <= 0xFD)
            expected = 5;
        else if (b >= 0xF8)
            expected = 4; // 0xF8..0xFB, and 0xFE, 0xFF as well
        else if (b >= 0xF0)
            expected = 3;
        else if (b >= 0xE0)
            expected = 2;
        else if (b >= 0xC0)
            expected = 1;
        else
            return false; // a continuation byte without a lead
    }
    return expected == 0 && high;
}

QString FromUtf16(QByteArrayView bytes, bool bigEndian)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        *out++ = QChar(bigEndian ? qFromBigEndian<quint16>(bytes.data() + i)
                                 : qFromLittleEndian<quint16>(bytes.data() + i));
    }
    return text;
}

QString DecodeUserTextFile(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return FromUtf16(bytes.sliced(2), false);
    if (bytes.startsWith("\xFE\xFF"))
        return FromUtf16(bytes.sliced(2), true);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QString text;
    text.reserve(bytes.size());
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView line = end < 0 ? bytes : bytes.first(end + 1);
        text += IsUtf8(line) ? QString::fromUtf8(line) : FromCodePage(line, CP_GBK);
        bytes = bytes.sliced(line.size());
    }
    return text;
}
