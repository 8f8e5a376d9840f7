/*
 * Turns a cleaned name into the file name a photo takes in its album. FinishFileName cuts the
 * name, splits off or chooses the extension, then counts up past names the list already holds. It
 * does not add the result to the list, so the caller must append it before naming the next photo.
 */
#include "download/PhotoNaming.h"

#include <array>

namespace {

// Counted in UTF-16 units over folder and name together: a folder of 40 leaves 210 for the name.
constexpr qsizetype kPathLimit = 250;
// One component holds 255 bytes here; keep room for the longest extension
// (".jpeg") and a duplicate counter such as "(123456)".
constexpr qsizetype kNameBytes = 255 - 5 - 10;

// Keeps the first count UTF-16 units, never splitting a surrogate pair.
void CutAt(QString &name, qsizetype count)
{
    // A folder longer than the limit gives a negative count, which empties the name.
    if (count < 0)
        count = 0;
    if (name.size() <= count)
        return;
    if (count > 0 && name.at(count - 1).isHighSurrogate())
        --count;
    name.truncate(count);
}

// A surrogate pair counts 4 bytes at its first half, so the caller must step over the second; an
// unpaired half counts 3.
qsizetype Utf8Length(QChar c, QChar next)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    if (c.isHighSurrogate() && next.isLowSurrogate())
        return 4;
    return 3;
}

} // namespace

void LimitNameLength(QString &name, qsizetype folderLength)
{
    if (name.size() > kPathLimit - folderLength)
        CutAt(name, kPathLimit - folderLength);

    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar next = i + 1 < name.size() ? name.at(i + 1) : QChar();
        const qsizetype len = Utf8Length(name.at(i), next);
        // The budget is 240 bytes: 80 characters of 3 bytes fill it and the next one is cut. Since
        // pairs are stepped over whole, i is at the start of a character here.
        if (bytes + len > kNameBytes) {
            name.truncate(i);
            return;
        }
        bytes += len;
        if (len == 4)
            ++i;
    }
}

QString TakeExtension(QString &name)
{
    static const std::array<QLatin1String, 6> kKnown = {
        QLatin1String(".jpeg"), QLatin1String(".jpg"), QLatin1String(".bmp"),
        QLatin1String(".gif"), QLatin1String(".png"), QLatin1String(".tif"),
    };
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0) {
        const QString tail = name.mid(dot);
        for (QLatin1String known : kKnown) {
            if (tail.compare(known, Qt::CaseInsensitive) == 0) {
                name.truncate(dot);
                return tail;
            }
        }
    }
    // An unknown ending stays in the name: "a.webp" becomes "a.webp.jpg".
    return QStringLiteral(".jpg");
}

// Only the list is searched, not the disk, so a file left by an earlier download does not raise
// the counter.
QString UniqueFileName(const QString &name, const QString &extension, const PhotoList &list)
{
    QString candidate = name + extension;
    for (uint k = 1; list.HasName(candidate); ++k)
        candidate = QStringLiteral("%1(%2)%3").arg(name).arg(k).arg(extension);
    return candidate;
}

QString FinishFileName(QString name, const PhotoList &list)
{
    // Cutting comes before the duplicate check, because two long names can become equal once they
    // are cut.
    LimitNameLength(name, list.folder.size());
    const QString extension = TakeExtension(name);
    return UniqueFileName(name, extension, list);
}

bool IsSafeFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(u'/') && !name.contains(QChar(0));
}
