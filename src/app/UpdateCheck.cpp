#include "UpdateCheck.h"

#include "Version.h"
#include "core/Messages.h"
#include "core/StoredTexts.h"
#include "net/PageSource.h"

#include <QStringList>
#include <QUrl>

QString VersionText(const QString &version)
{
    return Msg(Text::kVersionLine).replace(QLatin1String("%s"), version);
}

QString UpdateInfoAddress()
{
    return qEnvironmentVariable(kUpdateUrlVariable).trimmed();
}

std::optional<UpdateInfo> ParseUpdateInfo(const QString &reply)
{
    QStringList lines;
    const QStringList raw = reply.split(u'\n');
    for (const QString &line : raw) {
        // Trimming also removes the '\r' that a reply with CRLF line ends leaves after the split.
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    if (lines.isEmpty())
        return std::nullopt;
    UpdateInfo info;
    info.newest = lines.at(0);
    if (lines.size() > 1) {
        // Only a web address is ever handed to the desktop to open.
        const QUrl url(lines.at(1));
        if (url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https"))
            info.address = lines.at(1);
    }
    return info;
}

std::optional<UpdateInfo> FetchUpdateInfo(const QString &address)
{
    PageOptions options;
    options.headers = QStringLiteral("Accept-Encoding: gzip, deflate");
    // An error page is no update information, whatever its first line says.
    std::optional<FetchFailure> failure;
    const std::optional<QString> reply = FetchPageFromNetwork(address, options, &failure);
    return reply && !failure ? ParseUpdateInfo(*reply) : std::nullopt;
}

bool IsNewerVersion(const QString &newest)
{
    QString formatted = VersionText(newest);
    const qsizetype cut = formatted.indexOf(u'#');
    if (cut >= 0)
        formatted.truncate(cut);
    // Characters are compared, not numbers, so the fields need zero padding: "14.09" sorts before
    // "14.12", but "14.9" would sort after it.
    return formatted.compare(VersionText(QString::fromUtf8(kSorvaneVersion))) > 0;
}

QString VersionLine(bool checked)
{
    const QString version = checked ? Deciphered(StoredText::VersionPrefix) + QString::fromUtf8(kSorvaneVersion)
                                    : VersionText(QString::fromUtf8(kSorvaneVersion));
    return version + QStringLiteral(" (Qt %1)").arg(QString::fromLatin1(qVersion()));
}
