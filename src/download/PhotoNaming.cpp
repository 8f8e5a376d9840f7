#include "download/PhotoNaming.h"

#include "text/TextToolkit.h"

#include <array>

namespace {

constexpr qsizetype kPathLimit = kNamePathLimit;
// One component holds 255 bytes here; keep room for the longest extension
// (".jpeg") and a duplicate counter such as "(123456)".
constexpr qsizetype kNameBytes = 255 - 5 - 10;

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

// Cuts name to at most limit bytes of UTF-8, never inside a character.
void CutToBytes(QString &name, qsizetype limit)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar next = i + 1 < name.size() ? name.at(i + 1) : QChar();
        const qsizetype len = Utf8Length(name.at(i), next);
        if (bytes + len > limit) {
            name.truncate(i);
            return;
        }
        bytes += len;
        if (len == 4)
            ++i;
    }
}

} // namespace

void LimitNameLength(QString &name, qsizetype folderLength)
{
    if (name.size() > kPathLimit - folderLength)
        name.truncate(LeftWhole(name, kPathLimit - folderLength).size());
    CutToBytes(name, kNameBytes);
}

void LimitFolderName(QString &name)
{
    CutToBytes(name, kNameBytes);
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

QString UniqueFileName(const QString &name, const QString &extension, const PhotoList &list)
{
    QString candidate = name + extension;
    if (!list.NameTaken(candidate))
        return candidate;
    uint k = list.CounterHint(name, extension);
    for (;; ++k) {
        candidate = QStringLiteral("%1(%2)%3").arg(name, QString::number(k), extension);
        if (!list.NameTaken(candidate))
            break;
    }
    list.SetCounterHint(name, extension, k);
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
