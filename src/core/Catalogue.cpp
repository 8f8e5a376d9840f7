/*
 * Answers which album and photo readers serve a site type and sub-type, and what each site is
 * called, from two constant tables. Lookups of a single row hand out pointers into those tables,
 * so callers must not free them and may keep them for the whole run. FindSite does the range check
 * on which the name functions and the number branch of SiteTypeFromName rely.
 */
#include "core/Catalogue.h"

#include <QList>

#include <iterator>

namespace {

// A type has either one kAnySubType row or rows for named sub-types, some with a kElseSubType row
// to catch the rest. A type with neither special row, such as 0 or 4, has no reader for an
// unlisted sub-type.
constexpr CatalogueRow kRows[] = {
    {0, 0, "GetQzoneAlbumsV2", "GetQzonePhotos"}, // then GetQzoneAlbumsV3 when V2 finds nothing
    {0, 1, "GetQqGroupAlbums", "GetQqGroupPhotos"},
    {0, 2, "GetTencentWeiboAlbums", "GetTencentWeiboPhotos"},
    {1, 0, "GetBaiduAlbums", "GetBaiduAlbumPhotos"},
    {1, 1, "GetTiebaAlbums", "GetTiebaAlbumPhotos"},
    {1, kElseSubType, "GetTiebaPostAlbum", "GetTiebaPostPhotos"},
    {2, 1, "GetNeteasePpAlbums", "GetNeteasePpPhotos"},
    {2, kElseSubType, "GetNeteaseAlbums", "GetNeteaseAlbumPhotos"},
    {3, 0, "GetRenrenAlbums", "GetRenrenPhotos"}, // then GetRenrenPhotosByViewer when it finds nothing
    {3, 10, "GetRenrenZhanAlbums", "GetRenrenZhanPhotos"},
    {4, 0, "GetSinaBlogAlbums", "GetSinaBlogAlbumPhotos"},
    {4, 1, "GetSinaArticleList", "GetSinaArticleImages"},
    {4, 2, "GetWeiboAlbums", "GetWeiboAlbumPhotos"},
    {5, kAnySubType, "Get56Albums", "Get56Photos"},
    {6, 0, "GetPocoAlbums", "GetPocoPhotos"},
    {6, 1, "GetPocoActivities", "GetPocoActivityPhotos"},
    {7, kAnySubType, "GetYupooAlbums", "GetYupooPhotos"},
    {8, kAnySubType, "Get51Albums", "Get51Photos"},
    {9, kAnySubType, "GetZolAlbums", "GetZolPhotos"},
    {10, kAnySubType, "GetPchomeAlbums", "GetPchomePhotos"},
    {11, 2, "Get1688Offers", "Get1688OfferPhotos"},
    {11, kElseSubType, "GetTaobaoItems", "GetTaobaoItemPhotos"},
    {12, kAnySubType, "GetMokoPosts", "GetMokoPhotos"},
    {13, 0, "GetBabytreeAlbums", "GetBabytreePhotos"},
    {13, 1, "GetBabytreeAlbums2", "GetBabytreePhotos2"},
    {14, kAnySubType, "GetPconlineAlbums", "GetPconlinePhotos"},
    {15, kAnySubType, "GetHupuAlbums", "GetHupuPhotos"},
    {16, kAnySubType, "GetJdItem", "GetJdItemPhotos"},
    {17, kAnySubType, "GetInstagramUser", "GetInstagramPhotos"},
    {18, kAnySubType, "GetHuabanBoard", "GetHuabanPins"},
    {19, kAnySubType, "GetNeteasePpAllAlbums", "GetNeteasePpPhotos"},
};

// Row n must describe site type n, because FindSite uses the type as the index. A row out of place
// would give another site's names.
constexpr SiteInfo kSites[kSiteTypeCount] = {
    {0, "qzone", "QQ services", "QQ空间/QQ群/腾讯微博"},
    {1, "baidu", "Baidu", "百度相册/贴吧"},
    {2, "netease", "NetEase", "网易相册"},
    {3, "renren", "Renren", "人人网"},
    {4, "sina", "Sina", "新浪博客/微博"},
    {5, "56", "56", "56相册"},
    {6, "poco", "poco", "POCO"},
    {7, "yupoo", "Yupoo", "又拍相册"},
    {8, "51", "51", "51相册"},
    {9, "zol", "ZOL", "中关村在线(ZOL)"},
    {10, "pchome", "PCHome (Taiwan)", "PCHome相簿"},
    {11, "shop", "shops", "淘宝/天猫/1688"},
    {12, "moko", "Moko", "美空"},
    {13, "babytree", "Babytree", "宝宝树"},
    {14, "pconline", "PConline", "太平洋电脑网"},
    {15, "hupu", "Hupu", "虎扑"},
    {16, "jd", "JD", "京东"},
    {17, "instagram", "Instagram", "Instagram"},
    {18, "huaban", "Huaban", "花瓣"},
    {19, "neteasepp", "NetEase photo community", "网易摄影"},
};

} // namespace

const CatalogueRow *FindCatalogueRow(int listType, int subType)
{
    const CatalogueRow *fallback = nullptr;
    for (const CatalogueRow &row : kRows) {
        if (row.listType != listType)
            continue;
        if (row.subType == subType || row.subType == kAnySubType)
            return &row;
        // Kept instead of returned, so that an exact row further down still wins. (2, 1) matches
        // its own row, (2, 7) ends with GetNeteaseAlbums, and (3, 5) has no fallback and gives
        // nullptr.
        if (row.subType == kElseSubType)
            fallback = &row;
    }
    return fallback;
}

QList<CatalogueRow> CatalogueRows()
{
    return QList<CatalogueRow>(std::begin(kRows), std::end(kRows));
}

const SiteInfo *FindSite(int listType)
{
    if (listType < 0 || listType >= kSiteTypeCount)
        return nullptr;
    return &kSites[listType];
}

QString ServiceName(int listType)
{
    const SiteInfo *site = FindSite(listType);
    return site ? QString::fromUtf8(site->service) : QString();
}

QString SiteComboText(int listType)
{
    const SiteInfo *site = FindSite(listType);
    // The entries contain Chinese text, so the bytes are decoded as UTF-8.
    return site ? QString::fromUtf8(site->comboText) : QString();
}

int SiteTypeFromName(QStringView name)
{
    // Short names first: "56" and "51" are names, not indices.
    for (const SiteInfo &site : kSites) {
        if (name.compare(QLatin1StringView(site.shortName), Qt::CaseInsensitive) == 0)
            return site.listType;
    }
    bool isNumber = false;
    const int index = name.toInt(&isNumber);
    // The number must pass FindSite, so "16" gives 16 while "20" and "-3" give -1, as does text
    // that is no number, the empty string included. "56" doesn't get this far: it matched a short
    // name and gave 5.
    return isNumber && FindSite(index) ? index : -1;
}
