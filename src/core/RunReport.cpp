#include "core/RunReport.h"

#include "core/AlbumRecord.h"
#include "core/Messages.h"

QString DownloadEndText(const DownloadTotals &totals)
{
    if (totals.stopped)
        return QString::asprintf(Text::kDownloadStopped, totals.landed, totals.photos);
    return QString::asprintf(Text::kDownloadSummary, totals.landed, totals.failed, totals.skippedAlbums);
}

QString TransferCountsText(const Net::TransferCounts &counts)
{
    if (counts.pacedWaits == 0 && counts.backoffs == 0 && counts.resumedBytes == 0)
        return {};
    return QString::asprintf(Text::kTransferCounts, qlonglong(counts.pacedWaits), qlonglong(counts.backoffs),
                             qlonglong(counts.resumedBytes));
}

QString AlbumOutcomeText(const AlbumOutcome &outcome)
{
    if (outcome.stopped)
        return Msg(Text::kAlbumStopped);
    if (!outcome.skipped.isEmpty())
        return Msg(Text::kAlbumSkipped).arg(outcome.skipped);
    if (outcome.failed > 0)
        return QString::asprintf(Text::kAlbumFailed, outcome.failed);
    return Msg(Text::kAlbumDone);
}

QString SkipReason(quint32 albumFlags)
{
    if (!(albumFlags & ALBUM_NUMBER) && (albumFlags & (ALBUM_ENCRYPTED | ALBUM_PRIVATE | ALBUM_FRIENDS)))
        return NotesText(albumFlags);
    return Msg(Text::kSkipNoPhotos);
}

QString CauseText(const QString &error)
{
    // The fetcher's reasons are libcurl's; the common ones get the user's words.
    if (error.contains(QLatin1String("timed out"), Qt::CaseInsensitive)
        || error.contains(QLatin1String("Timeout"), Qt::CaseInsensitive))
        return Msg(Text::kTimedOut);
    if (error.contains(QLatin1String("resolve"), Qt::CaseInsensitive))
        return Msg(Text::kHostUnknown);
    if (error.contains(QLatin1String("connect"), Qt::CaseInsensitive))
        return Msg(Text::kConnectRefused);
    return error;
}

QString FetchFailureText(const FetchFailure &failure)
{
    if (failure.status >= 400)
        return Msg(Text::kHttpStatus).arg(failure.status);
    return Msg(Text::kCannotConnect)
        .arg(failure.host.isEmpty() ? QStringLiteral("?") : failure.host, CauseText(failure.error));
}

QString ListFailureLine(const IPageSource &pages)
{
    const QList<FetchFailure> failures = pages.Failures();
    return failures.isEmpty() ? QString() : FetchFailureText(failures.last());
}
