// Instagram: one user as one album. The user's page and then its media pages
// list the posts; each media page continues after the last post read. The
// list starts its download by itself.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/communities/PagedReader.h"

#include <algorithm>

namespace {

// The site answers this browser with the pages the reader knows.
constexpr char kHeaders[] =
    "User-Agent: Mozilla/5.0 (Windows NT 5.1) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/30.0.1599.101 "
    "Safari/537.36\r\nAccept-Encoding: gzip, deflate\r\nAccept-Language:zh-CN,zh;q=0.8";

// Byte-for-byte the same photo from the CDN, which answers more reliably
// than the host a post names.
QString CdnAddress(const QString &address)
{
    constexpr QLatin1StringView kMark("com/hphotos-");
    const qsizetype at = address.indexOf(kMark);
    if (at < 0)
        return address;
    return QStringLiteral("http://") + QLatin1String(Host::kInstagramCdn) + QStringLiteral("/hphotos-ak-")
        + address.mid(at + kMark.size());
}

// The largest picture a post offers, as written in the reply; empty when it
// offers none.
QString PictureOf(QString &piece)
{
    for (QStringView size : {u"standard_resolution\"", u"thumbnail\"", u"low_resolution\""}) {
        const QString value = CutBetween(piece, size, u"\",");
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// A user name as the site allows them: letters, digits, "." and "_", at
// most 30, and none of the site's own first path parts (a post's "p/...").
bool IsUserName(const QString &name)
{
    static const QStringList kSitePaths = {QStringLiteral("p"),       QStringLiteral("explore"),
                                           QStringLiteral("accounts"), QStringLiteral("stories"),
                                           QStringLiteral("reel"),    QStringLiteral("reels"),
                                           QStringLiteral("tv"),      QStringLiteral("direct")};
    if (name.isEmpty() || name.size() > 30 || kSitePaths.contains(name, Qt::CaseInsensitive))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
            || c == u'_';
    });
}

} // namespace

void GetInstagramUser(QString &input, CVantrelCore &wnd)
{
    wnd.m_strOwnerDir.set(QString());
    // Anything else is no user: listing it would start a download of a page
    // that is not a user's.
    if (!IsUserName(input))
        return;
    ST_PERLISTRECORD record;
    record.strName = input;
    record.strUrl = SiteAddress(Host::kInstagram, QString(u'/' + input));
    wnd.AddPerListRecordAndShow(record);
}

void GetInstagramPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    const QString headers = QString::fromUtf8(kHeaders);
    const bool viaCdn = wnd.m_ext.byInstagramMode == 1;

    // Every request names the cursor it continues after: a cursor that comes
    // back ends the reading.
    PagingGuard guard;
    QString cursor;
    for (bool first = true;; first = false) {
        const QString url = first ? album.strUrl : QStringLiteral("%1/media?max_id=%2").arg(album.strUrl, cursor);
        if (!guard.Admit(url))
            return;
        const std::optional<QString> reply = FetchPage(wnd, url, headers, TEXT_INFLATE | TEXT_UTF8);
        if (!reply || reply->isEmpty())
            return;
        // One post at a time: the page is never copied into all its pieces
        // at once.
        constexpr QStringView kPost = u"caption\"";
        qsizetype at = reply->indexOf(kPost);
        if (at < 0)
            return;
        while (at >= 0) {
            const qsizetype start = at + kPost.size();
            at = reply->indexOf(kPost, start);
            QString piece = reply->mid(start, at < 0 ? -1 : at - start);
            QString description = UnescapeUnicode(CutBetween(piece, u"text\":\"", u"\""));
            if (description.isEmpty())
                description = album.strName;
            QString address = PictureOf(piece);
            if (address.isEmpty())
                continue;
            SkipPast(address, u"\":\"");
            address = Unslashed(address);
            if (viaCdn)
                address = CdnAddress(address);
            SkipPast(piece, u"type\":\"");
            cursor = CutBetween(piece, u"id\":\"", u"\"");
            AddPhoto(wnd, address, description, QString(), position);
            if (DownloadStopRequested(wnd))
                return;
        }
    }
}
