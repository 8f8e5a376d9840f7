// The marker operations the readers cut their pages with.
//
// Readers advance through whole pages with CUT_CONSUME and SkipPast. Both
// drop the front of the text with QString::remove(0, n), which on an unshared
// string only moves the start of the data, so a walk through a page stays
// linear in the page's length.

#include "text/TextToolkit.h"

namespace {

// The first occurrence of a marker; an empty marker counts as missing.
qsizetype Find(QStringView text, QStringView marker, qsizetype from = 0)
{
    if (marker.isEmpty())
        return -1;
    return text.indexOf(marker, from);
}

} // namespace

QString CutBetween(QString &text, QStringView start, QStringView end, int flags)
{
    const qsizetype at = Find(text, start);
    if (at < 0)
        return {};
    const qsizetype restStart = at + start.size();
    const qsizetype stop = Find(text, end, restStart);

    QString value;
    if (stop >= 0)
        value = text.mid(restStart, stop - restStart);
    else if (flags & CUT_TO_END)
        value = text.mid(restStart);

    if (flags & CUT_CONSUME)
        text.remove(0, restStart);
    return value;
}

qsizetype SkipPast(QString &text, QStringView marker, bool include)
{
    const qsizetype at = Find(text, marker);
    if (at < 0)
        return -1;
    text.remove(0, include ? at + marker.size() : at);
    return at;
}

qsizetype TruncateAt(QString &text, QStringView marker)
{
    const qsizetype at = Find(text, marker);
    if (at >= 0)
        text.truncate(at);
    return at;
}

void DropThrough(QString &text, std::initializer_list<QStringView> markers)
{
    for (QStringView marker : markers)
        SkipPast(text, marker, true);
}

void CutAt(QString &text, std::initializer_list<QStringView> markers)
{
    for (QStringView marker : markers)
        TruncateAt(text, marker);
}

QString TextBefore(const QString &text, QStringView marker)
{
    const qsizetype at = Find(text, marker);
    return at < 0 ? QString() : text.left(at);
}

qsizetype CountOf(QStringView text, QStringView sub)
{
    qsizetype count = 0;
    for (qsizetype at = Find(text, sub); at >= 0; at = Find(text, sub, at + sub.size()))
        ++count;
    return count;
}

QStringView LeftWhole(QStringView text, qsizetype count)
{
    if (count <= 0)
        return text.first(0);
    if (text.size() <= count)
        return text;
    if (text.at(count - 1).isHighSurrogate() && text.at(count).isLowSurrogate())
        --count;
    return text.first(count);
}

qsizetype SplitBy(const QString &text, QStringView separator, QStringList &pieces)
{
    pieces.clear();
    qsizetype at = Find(text, separator);
    if (at < 0)
        return 0;

    qsizetype pieceStart = 0;
    while (at >= 0) {
        pieces.append(text.mid(pieceStart, at - pieceStart));
        pieceStart = at + separator.size();
        at = Find(text, separator, pieceStart);
    }
    pieces.append(text.mid(pieceStart));
    return pieces.size() - 1;
}
