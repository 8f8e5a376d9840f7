// The escape decoders: backslash-u escapes, the few HTML entities the sites
// use, tags, the "|" replacement lists of the naming settings and percent
// escapes.

#include "text/TextToolkit.h"

#include <array>

namespace {

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Leading hexadecimal digits of at most four code units; no digit gives 0.
char16_t LeadingHex4(QStringView digits)
{
    char16_t value = 0;
    for (qsizetype i = 0; i < 4 && i < digits.size(); ++i) {
        const int v = HexValue(digits[i]);
        if (v < 0)
            break;
        value = char16_t(value * 16 + v);
    }
    return value;
}

struct Entity {
    QStringView name; // without the leading '&'
    QChar replacement;
};

// The entities that may follow an "&amp;" and still be decoded: the
// replacements run one after the other, and "&amp;" is replaced before these.
constexpr std::array<Entity, 5> kAfterAmp = {{
    {u"lt;", u'<'},
    {u"gt;", u'>'},
    {u"nbsp;", u' '},
    {u"hellip;", QChar(0x2026)},
    {u"#39;", u'\''},
}};

// The entity spelled at the start of text (after its '&'), or nullptr.
const Entity *EntityAt(QStringView text)
{
    for (const Entity &e : kAfterAmp) {
        if (text.startsWith(e.name))
            return &e;
    }
    return nullptr;
}

} // namespace

QString UnescapeUnicode(const QString &text)
{
    static constexpr QStringView kEscape = u"\\u";
    qsizetype at = text.indexOf(kEscape);
    if (at < 0)
        return text;

    QString result;
    result.reserve(text.size());
    result.append(QStringView(text).left(at));
    while (at >= 0) {
        const qsizetype pieceStart = at + kEscape.size();
        at = text.indexOf(kEscape, pieceStart);
        const qsizetype pieceEnd = at < 0 ? text.size() : at;
        const QStringView piece = QStringView(text).sliced(pieceStart, pieceEnd - pieceStart);
        if (piece.size() >= 4) {
            result.append(QChar(LeadingHex4(piece)));
            result.append(piece.sliced(4));
        } else {
            result.append(piece);
        }
    }
    return result;
}

// One pass that gives the same text as replacing "&quot;", "&amp;", "&lt;",
// "&gt;", "&nbsp;", "&hellip;" and "&#39;" one after the other over the whole
// text: every entity starts with the only '&' it contains, so they never
// overlap, and the one replacement that can form a new entity is the '&' of
// "&amp;" joining the text after it ("&amp;lt;" becomes "<").
void DecodeHtmlEntities(QString &text)
{
    qsizetype at = text.indexOf(u'&');
    if (at < 0)
        return;

    const QStringView in(text);
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    while (at >= 0) {
        out.append(in.sliced(copied, at - copied));
        const QStringView rest = in.sliced(at + 1);
        qsizetype used = 1;
        if (rest.startsWith(u"quot;")) {
            out.append(u'"');
            used += 5;
        } else if (rest.startsWith(u"amp;")) {
            used += 4;
            if (const Entity *e = EntityAt(rest.sliced(4))) {
                out.append(e->replacement);
                used += e->name.size();
            } else {
                out.append(u'&');
            }
        } else if (const Entity *e = EntityAt(rest)) {
            out.append(e->replacement);
            used += e->name.size();
        } else {
            out.append(u'&');
        }
        copied = at + used;
        at = text.indexOf(u'&', copied);
    }
    out.append(in.sliced(copied));
    text = std::move(out);
}

QString StripTags(const QString &text)
{
    QString result = text;
    QString work = text;
    for (QString body = CutBetween(work, u"<", u">", CUT_CONSUME); !body.isEmpty();
         body = CutBetween(work, u"<", u">", CUT_CONSUME)) {
        result.remove(QLatin1Char('<') + body + QLatin1Char('>'));
    }
    return result;
}

void ReplacePairs(QString &text, const QString &fromList, const QString &toList)
{
    static constexpr QStringView kBar = u"|";
    const qsizetype count = CountOf(fromList, kBar);
    if (count > 0 && count == CountOf(toList, kBar)) {
        QStringList from;
        QStringList to;
        SplitBy(fromList, kBar, from);
        SplitBy(toList, kBar, to);
        for (qsizetype i = 0; i <= count; ++i) {
            if (!from.at(i).isEmpty())
                text.replace(from.at(i), to.at(i));
        }
        return;
    }
    if (!fromList.isEmpty())
        text.replace(fromList, toList);
}

QString UrlDecode(const QString &text, bool utf8)
{
    // The decoder's buffer held 1024 bytes with room for its terminator.
    static constexpr qsizetype kMaxBytes = 1023;

    const QByteArray in = ToGbk(text);
    QByteArray out;
    out.reserve(qMin(in.size(), kMaxBytes));
    for (qsizetype i = 0; i < in.size() && out.size() < kMaxBytes; ++i) {
        const char c = in.at(i);
        if (c != '%') {
            out.append(c);
            continue;
        }
        const int high = i + 1 < in.size() ? HexValue(QLatin1Char(in.at(i + 1))) : -1;
        const int low = i + 2 < in.size() ? HexValue(QLatin1Char(in.at(i + 2))) : -1;
        if (high < 0 || low < 0)
            break;
        out.append(char(high * 16 + low));
        i += 2;
    }
    return FromCodePage(out, utf8 ? CP_UTF8 : CP_GBK);
}
