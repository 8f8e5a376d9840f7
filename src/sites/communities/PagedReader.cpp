#include "sites/communities/PagedReader.h"

#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "download/PhotoHandover.h"
#include "net/NetSession.h"
#include "sites/ReaderKit.h"
#include "text/FileName.h"

#include <QStringList>

#include <algorithm>

namespace {

enum class RunKind { Albums, Photos };

// The page arrives with its character entities decoded, so a marker written
// as the raw page has it ("&gt;") is looked for decoded alike.
QList<QString> DecodedMarkers(const QList<QStringView> &markers)
{
    // Moko's marker ending in "&gt;</a>" becomes one ending in "></a>" here, the same text as its
    // second marker.
    QList<QString> decoded;
    decoded.reserve(markers.size());
    for (QStringView marker : markers) {
        QString text = marker.toString();
        DecodeHtmlEntities(text);
        decoded << text;
    }
    return decoded;
}

bool HoldsAny(const QString &page, const QList<QString> &markers)
{
    // An empty marker is passed over because contains() finds an empty string in any page, which
    // would promise a next page every time.
    return std::any_of(markers.begin(), markers.end(),
                       [&](const QString &marker) { return !marker.isEmpty() && page.contains(marker); });
}

// False when a required narrowing marker is missing.
bool Narrow(QString &page, const QList<Narrowing> &steps)
{
    for (const Narrowing &step : steps) {
        // Each step works on what the step before left, so the order in the table matters: a cut
        // placed after a drop finds its marker only in the remaining text.
        const qsizetype at = step.kind == Narrowing::DropThrough ? SkipPast(page, step.marker) : TruncateAt(page, step.marker);
        if (at < 0 && step.required)
            return false;
    }
    return true;
}

const PieceLayout *ChooseLayout(const QString &page, const QList<PieceLayout> &layouts)
{
    // Order is preference: GetPocoActivityPhotos puts "originPhoto:'" before "src='", so the
    // originals win on a page holding both. The result points into the caller's list, which must
    // outlive it.
    for (const PieceLayout &layout : layouts) {
        if (!layout.separator.isEmpty() && page.contains(layout.separator))
            return &layout;
    }
    return nullptr;
}

QString Cleaned(QString value, int flags)
{
    if (flags & FIELD_STRIP_TAGS)
        value = StripTags(value);
    if (flags & FIELD_UNESCAPE)
        value = UnescapeUnicode(value);
    if (flags & FIELD_UNSLASH)
        value = Unslashed(std::move(value));
    if (flags & FIELD_TRIM)
        value = value.trimmed();
    return value;
}

void Store(PieceValues &values, Slot slot, int flags, QString value)
{
    switch (slot) {
    case Slot::Name: values.record.strName = std::move(value); break;
    case Slot::Url: values.record.strUrl = std::move(value); break;
    case Slot::Cover: values.record.strCoverUrl = std::move(value); break;
    case Slot::Count:
        values.record.nPicCount = (flags & FIELD_SIGNED) ? LeadingNumber(value) : LeadingCount(value);
        break;
    case Slot::Photo: values.photo = std::move(value); break;
    case Slot::Description: values.description = std::move(value); break;
    case Slot::Key1: values.keys[0] = std::move(value); break;
    case Slot::Key2: values.keys[1] = std::move(value); break;
    case Slot::Key3: values.keys[2] = std::move(value); break;
    }
}

// False when a required field is empty.
bool ReadFields(QString &piece, const QList<PieceField> &fields, PieceValues &values)
{
    for (const PieceField &field : fields) {
        QString value = field.start.isEmpty()
            ? TextBefore(piece, field.end)
            : CutBetween(piece, field.start, field.end, (field.flags & FIELD_FIXED) ? 0 : CUT_CONSUME);
        value = Cleaned(std::move(value), field.flags);
        if ((field.flags & FIELD_REQUIRED) && value.isEmpty())
            return false;
        Store(values, field.slot, field.flags, std::move(value));
    }
    return true;
}

bool StopRequested(const CVantrelCore &wnd, RunKind kind)
{
    return kind == RunKind::Albums ? ListStopRequested(wnd) : DownloadStopRequested(wnd);
}

int RunPages(CVantrelCore &wnd, RunKind kind, int position, const PagedTable &table)
{
    if (!table.address)
        return 0;
    const ST_PERLISTRECORD album = kind == RunKind::Photos ? wnd.m_vecPerList.At(position) : ST_PERLISTRECORD();
    PageOptions request = table.request;
    if (!request.stopRequested) {
        CVantrelCore *core = &wnd;
        request.stopRequested = [core, kind] { return StopRequested(*core, kind); };
    }
    const QList<QString> nextMarkers = DecodedMarkers(table.nextMarkers);
    const bool takeOwner = table.paged && !table.ownerStart.isEmpty();

    PagingGuard guard;
    int handedOver = 0;
    bool more = true;
    for (int page = 1; more; ++page) {
        if (page > 1 && StopRequested(wnd, kind))
            break;
        const QString url = table.address(page);
        std::optional<QString> text = FetchPageRetrying(wnd, url, request, table.retryText);
        if (!text || text->isEmpty() || !guard.Admit(*text))
            break;
        more = table.paged && (nextMarkers.isEmpty() || HoldsAny(*text, nextMarkers));
        if (table.onPage && !table.onPage(*text))
            break;
        if (page == 1 && takeOwner) {
            QString owner = CutBetween(*text, table.ownerStart, table.ownerEnd);
            if (owner.isEmpty())
                owner = table.ownerFallback;
            SanitizeFileName(owner, true);
            wnd.m_strOwnerDir.set(owner);
        }
        if (!Narrow(*text, table.narrowing))
            break;
        const PieceLayout *layout = ChooseLayout(*text, table.layouts);
        QStringList pieces;
        if (!layout || SplitBy(*text, layout->separator, pieces) == 0) {
            if (kind == RunKind::Photos)
                break;
            continue;
        }
        text.reset(); // the pieces hold the page now

        for (qsizetype i = 1; i < pieces.size(); ++i) {
            PieceValues values;
            if (kind == RunKind::Photos)
                values.record = album;
            values.headers = table.photoHeaders;
            values.pageAddress = url;
            values.pageNumber = page;
            values.pieceNumber = int(i);
            if (!ReadFields(pieces[i], layout->fields, values))
                continue;
            if (table.onPiece && !table.onPiece(values))
                continue;
            ++handedOver;
            if (kind == RunKind::Albums) {
                wnd.AddPerListRecordAndShow(values.record);
            } else {
                if (values.description.isEmpty() && table.albumNameForBlankDescription)
                    values.description = album.strName;
                if (table.photoFromPage) {
                    const auto resolve = [from = table.photoFromPage, values] { return ResolvedPhoto(from(values)); };
                    AddPhotoToResolve(wnd, resolve, values.description, values.headers, position);
                } else {
                    AddPhoto(wnd, values.photo, values.description, values.headers, position);
                }
            }
            if (StopRequested(wnd, kind))
                return handedOver;
        }
    }
    return handedOver;
}

} // namespace

PageOptions PagedRequest(int textFlags)
{
    PageOptions options;
    options.headers = QString::fromUtf16(kGzipHeader);
    options.textFlags = TEXT_INFLATE | textFlags;
    return options;
}

int ListAlbumPages(CVantrelCore &wnd, const PagedTable &table)
{
    return RunPages(wnd, RunKind::Albums, -1, table);
}

int ListPhotoPages(CVantrelCore &wnd, int position, const PagedTable &table)
{
    return RunPages(wnd, RunKind::Photos, position, table);
}

std::optional<QString> FetchPageRetrying(CVantrelCore &wnd, const QString &url, const PageOptions &options,
                                         QStringView retryText)
{
    if (options.tries <= 1 || retryText.isEmpty())
        return FetchPage(wnd, url, options);
    PageOptions once = options;
    // This loop does the counting, so each fetch gets a single attempt; passing 3 tries on would
    // multiply them.
    once.tries = 1;
    once.retryMarker.clear();
    std::optional<QString> text;
    for (int attempt = 1; attempt <= options.tries; ++attempt) {
        // The pause comes only between attempts: Site51's 3 tries at 10 s give at most two pauses
        // of 10000 ms.
        if (attempt > 1 && !PauseUnlessStopped(options.retryDelaySec * 1000, options.stopRequested))
            return std::nullopt;
        std::optional<QString> reply = FetchPage(wnd, url, once);
        if (reply && !reply->contains(retryText))
            return reply;
        // Kept in case no later attempt does better: after two busy replies and a failed fetch,
        // the second busy text is returned.
        if (reply)
            text = std::move(reply);
    }
    return text;
}

QString SiteAddress(const char *host, QStringView pathAndQuery)
{
    // No slash is put between host and path, so a path must bring its own; an empty one gives the
    // bare host, as Pchome's PhotoHost uses it.
    return QStringLiteral("http://") + QLatin1String(host) + pathAndQuery.toString();
}
