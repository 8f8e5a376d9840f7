#include "download/History.h"

#include "text/TextToolkit.h"

#include <QFile>
#include <QSaveFile>

namespace {

QString HistoryPath(const QString &folder)
{
    return folder + QLatin1String(kHistoryFileName);
}

} // namespace

bool WriteHistory(const QString &entry, const QString &folder)
{
    QSaveFile file(HistoryPath(folder));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(ToUtf16Le(entry));
    return file.commit();
}

QString ReadHistory(const QString &folder)
{
    QFile file(HistoryPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text;
    char unit[2];
    while (file.read(unit, 2) == 2) {
        const char16_t u = char16_t(uchar(unit[0]) | (uchar(unit[1]) << 8));
        if (u == u'\n')
            break;
        text.append(QChar(u));
    }
    // Entries with a fall-back address were written whole; what the photo
    // addresses are compared with is the main address alone.
    if (text.endsWith(u'\r'))
        text.chop(1);
    return text;
}
