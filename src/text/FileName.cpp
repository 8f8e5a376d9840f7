// Cleaning of texts from the sites into file and folder names.

#include "text/FileName.h"

#include "text/TextToolkit.h"

#include <QDateTime>

namespace {

// Album names this long are no use as folder names.
constexpr qsizetype kAlbumNameLimit = 1000;

// Control characters (C0, DEL, C1): a terminal that lists a folder obeys
// them, so no name from a site may carry one.
bool IsControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

bool IsRefused(QChar c)
{
    if (IsControl(c))
        return true;
    switch (c.unicode()) {
    case u'\r':
    case u'\n':
    case u'\\':
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
    case 0x0007:
    // A NUL would end the name early in any file system call.
    case 0x0000:
        return true;
    default:
        return false;
    }
}

void CollapseBlanks(QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (c == u' ' && out.endsWith(u' '))
            continue;
        out.append(c);
    }
    text = std::move(out);
}

bool OnlyDots(QStringView text)
{
    for (const QChar c : text) {
        if (c != u'.')
            return false;
    }
    return !text.isEmpty();
}

void DropRefused(QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (c == u'\t')
            out.append(u'_');
        else if (!IsRefused(c))
            out.append(c);
    }
    text = std::move(out);
}

// Dots and blanks at both ends go together: once a dropped character has
// uncovered them, " . " is as little a name as "." is.
void TrimDotsAndBlanks(QString &text)
{
    const auto trimmed = [](QChar c) { return c == u'.' || c.isSpace(); };
    qsizetype end = text.size();
    while (end > 0 && trimmed(text.at(end - 1)))
        --end;
    qsizetype begin = 0;
    while (begin < end && trimmed(text.at(begin)))
        ++begin;
    text = text.mid(begin, end - begin);
}

} // namespace

void SanitizeFileName(QString &text, bool albumMode)
{
    DecodeHtmlEntities(text);
    CollapseBlanks(text);
    text = text.trimmed();
    // "." and ".." name the folder itself and its parent; shown as the
    // ideographic full stop they stay a name of their own.
    if (OnlyDots(text))
        text.fill(QChar(0x3002));
    DropRefused(text);
    TrimDotsAndBlanks(text);

    if (albumMode && (text.isEmpty() || text.size() >= kAlbumNameLimit))
        text = TimeStampName();
}

QString TimeStampName()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
}
