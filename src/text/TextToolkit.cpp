// The small utilities the readers share: the cache-busting request value and
// the dump file of a page a reader cannot interpret.

#include "text/TextToolkit.h"

#include <QDateTime>
#include <QFile>

QString RandomFractionFor(qint64 seconds)
{
    // One draw of a linear congruential generator (multiplier 214013,
    // increment 2531011), seeded with the second, so that the value is
    // reproducible in tests; the generator is local so that threads calling at the
    // same time share no state.
    quint32 state = quint32(seconds);
    state = state * 214013u + 2531011u;
    const int draw = int((state >> 16) & 0x7FFF);
    return QString::asprintf("%0.16f\n", draw / 32767.0);
}

QString RandomFraction()
{
    return RandomFractionFor(QDateTime::currentSecsSinceEpoch());
}

bool WriteUtf16File(const QString &folder, const QString &name, QByteArrayView bytes)
{
    if (folder.isEmpty())
        return false;
    QString path = folder;
    if (!path.endsWith(u'/'))
        path += u'/';
    path += name.isEmpty() ? QStringLiteral("1.txt") : name;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    static constexpr char kByteOrderMark[] = {'\xFF', '\xFE'};
    return file.write(kByteOrderMark, sizeof kByteOrderMark) == qint64(sizeof kByteOrderMark)
        && file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
}
