#include "core/SiteTable.h"

#include "core/Hosts.h"
#include "core/Messages.h"
#include "core/SoftData.h"
#include "core/VantrelCore.h"
#include "download/PhotoHandover.h"
#include "net/NetSession.h"
#include "sites/Readers.h"

#include <QList>
#include <QUrl>

#include <algorithm>

namespace {

// The # operator turns the reader's identifier into its name string, so the name shown in the site
// list and the function called come from one token and cannot drift apart. Both macros are
// undefined after the last row.
#define ALBUMS(reader) AlbumReaderRef{#reader, &reader}
#define PHOTOS(reader) PhotoReaderRef{#reader, &reader}

using D = const char *const;

// --- 0: QQ services ----------------------------------------------------------
constexpr D kQqDomains[] = {Host::kQqDomain};
// The Tencent Weibo host is looked for before the QQ group host.
constexpr SubTypeDomain kQqSubDomains[] = {{Host::kTencentWeibo, 2}, {Host::kQqGroup, 1}};
// Designated initialisers must follow the field order of SiteRow, and a field left out takes its
// default there, such as no fall-back and AutoDownload::Never. In the sub-type 0 row the second
// album reader is the fall-back for an empty list, while GetQzonePhotos stays the photo reader for
// both.
constexpr SiteRow kQqRows[] = {
    {.subType = 0, .albums = ALBUMS(GetQzoneAlbumsV2), .photos = PHOTOS(GetQzonePhotos),
     .albumsFallback = ALBUMS(GetQzoneAlbumsV3), .emptyMessage = Text::kQzoneEmpty,
     .example = "123456789", .login = LoginNeed::Sometimes, .built = true},
    {.subType = 1, .albums = ALBUMS(GetQqGroupAlbums), .photos = PHOTOS(GetQqGroupPhotos),
     .emptyMessage = Text::kQqGroupEmpty, .example = "24680", .login = LoginNeed::Yes, .built = true},
    {.subType = 2, .albums = ALBUMS(GetTencentWeiboAlbums), .photos = PHOTOS(GetTencentWeiboPhotos),
     .emptyMessage = Text::kTencentWeiboEmpty, .example = "http://t.qq.com/someone", .login = LoginNeed::Yes, .built = true},
};
// The first item names no sub-type and so keeps kAnySubType, which makes it serve sub-types 0 and
// 1; sub-type 2 has its own page. The third value is the place in the whole login menu, not within
// this site, so the next site's item goes on with 2.
constexpr LoginItem kQqLogins[] = {
    {UiText::kLoginQzone, LoginPage::kQzone, 0},
    {UiText::kLoginTencentWeibo, LoginPage::kTencentWeibo, 1, 2},
};

// --- 1: Baidu ----------------------------------------------------------------
constexpr D kBaiduDomains[] = {Host::kBaiduDomain};
// Sub-types 0 and 1 have their own readers; any other value, including the starting -1 when the
// step sets none, lands on the post readers in the last row.
constexpr SiteRow kBaiduRows[] = {
    {.subType = 0, .albums = ALBUMS(GetBaiduAlbums), .photos = PHOTOS(GetBaiduAlbumPhotos),
     .example = "http://xiangce.baidu.com/u/someone", .login = LoginNeed::Sometimes, .built = true},
    {.subType = 1, .albums = ALBUMS(GetTiebaAlbums), .photos = PHOTOS(GetTiebaAlbumPhotos),
     .example = "http://tieba.baidu.com/f?kw=forum", .built = true},
    {.subType = kElseSubType, .albums = ALBUMS(GetTiebaPostAlbum), .photos = PHOTOS(GetTiebaPostPhotos),
     .autoDownload = AutoDownload::WhenOne, .example = "http://tieba.baidu.com/p/3123456789", .built = true},
};
constexpr LoginItem kBaiduLogins[] = {{UiText::kLoginBaidu, LoginPage::kBaidu, 2}};

// --- 2: NetEase ----------------------------------------------------------------
constexpr D kNeteaseDomains[] = {Host::kNeteaseDomain};
// Only sub-type 1 is singled out here. Both 0 and -1 fall through to the ordinary album readers.
constexpr SiteRow kNeteaseRows[] = {
    {.subType = 1, .albums = ALBUMS(GetNeteasePpAlbums), .photos = PHOTOS(GetNeteasePpPhotos),
     .example = "http://pp.163.com/someone/pp/1.html", .built = true},
    {.subType = kElseSubType, .albums = ALBUMS(GetNeteaseAlbums), .photos = PHOTOS(GetNeteaseAlbumPhotos),
     .example = "http://photo.163.com/someone/", .login = LoginNeed::Sometimes, .built = true},
};
constexpr LoginItem kNeteaseLogins[] = {{UiText::kLoginNetease, LoginPage::kNetease, 3}};

// --- 3: Renren -----------------------------------------------------------------
constexpr D kRenrenDomains[] = {Host::kRenrenDomain};
// There is neither an "any" nor an "else" row, so a sub-type other than 0 or 10 finds no row at
// all. The step for this site therefore has to leave one of these two values for a reader to run.
constexpr SiteRow kRenrenRows[] = {
    {.subType = 0, .albums = ALBUMS(GetRenrenAlbums), .photos = PHOTOS(GetRenrenPhotos),
     .photosFallback = PHOTOS(GetRenrenPhotosByViewer), .example = "http://www.renren.com/123456/profile",
     .login = LoginNeed::Yes, .built = true},
    {.subType = 10, .albums = ALBUMS(GetRenrenZhanAlbums), .photos = PHOTOS(GetRenrenZhanPhotos),
     .emptyMessage = Text::kRenrenZhanEmpty, .example = "http://zhan.renren.com/somezhan", .login = LoginNeed::Yes,
     .built = true},
};
constexpr LoginItem kRenrenLogins[] = {{UiText::kLoginRenren, LoginPage::kRenren, 4}};

// --- 4: Sina and Weibo ---------------------------------------------------------
// A Weibo address on a Sina host is found by the Sina fragment first; all are 4.
// The blog's logins are cookies of sina.com.cn, which "sina.com" names only
// as a fragment, not as a domain.
constexpr D kSinaDomains[] = {Host::kSinaDomain, Host::kWeiboDomain, Host::kSinaCnDomain};
// The sub-type picks between three unrelated pairs of readers, and an album list made by one row
// needs the photo reader of the same row. Values other than 0, 1 and 2 find no row.
constexpr SiteRow kSinaRows[] = {
    {.subType = 0, .albums = ALBUMS(GetSinaBlogAlbums), .photos = PHOTOS(GetSinaBlogAlbumPhotos),
     .emptyMessage = Text::kSinaEmpty, .example = "http://blog.sina.com.cn/someone", .login = LoginNeed::Sometimes,
     .built = true},
    {.subType = 1, .albums = ALBUMS(GetSinaArticleList), .photos = PHOTOS(GetSinaArticleImages),
     .emptyMessage = Text::kSinaEmpty, .example = "http://blog.sina.com.cn/s/articlelist_1234_0_1.html",
     .login = LoginNeed::Sometimes, .built = true},
    {.subType = 2, .albums = ALBUMS(GetWeiboAlbums), .photos = PHOTOS(GetWeiboAlbumPhotos),
     .emptyMessage = Text::kSinaEmpty, .example = "http://weibo.com/u/1234567890", .login = LoginNeed::Yes,
     .built = true},
};
constexpr LoginItem kSinaLogins[] = {{UiText::kLoginWeibo, LoginPage::kWeibo, 7}};

// --- 5..10: photo communities ---------------------------------------------------
constexpr D k56Domains[] = {Host::k56Domain};
// A lone kAnySubType row matches whatever the sub-type is, so the step for such a site need not
// set one.
constexpr SiteRow k56Rows[] = {
    {.subType = kAnySubType, .albums = ALBUMS(Get56Albums), .photos = PHOTOS(Get56Photos),
     .example = "http://www.56.com/w12/album/?user=someone", .login = LoginNeed::Sometimes, .built = true},
};
constexpr LoginItem k56Logins[] = {{UiText::kLogin56, LoginPage::k56, 9}};

constexpr D kPocoDomains[] = {Host::kPocoDomain};
constexpr SiteRow kPocoRows[] = {
    {.subType = 0, .albums = ALBUMS(GetPocoAlbums), .photos = PHOTOS(GetPocoPhotos),
     .example = "http://my.poco.cn/album/album_list.htx&user_id=12345", .built = true},
    {.subType = 1, .albums = ALBUMS(GetPocoActivities), .photos = PHOTOS(GetPocoActivityPhotos),
     .example = "http://my.poco.cn/id-12345.shtml", .built = true},
};

constexpr D kYupooDomains[] = {Host::kYupooDomain};
constexpr SiteRow kYupooRows[] = {
    {.subType = kAnySubType, .albums = ALBUMS(GetYupooAlbums), .photos = PHOTOS(GetYupooPhotos),
     .emptyMessage = Text::kYupooEmpty, .example = "http://someone.yupoo.com/", .login = LoginNeed::Sometimes,
     .built = true},
};
constexpr LoginItem kYupooLogins[] = {{UiText::kLoginYupoo, LoginPage::kYupoo, 5}};

constexpr D k51Domains[] = {Host::k51Domain};
constexpr SiteRow k51Rows[] = {
    {.subType = kAnySubType, .albums = ALBUMS(Get51Albums), .photos = PHOTOS(Get51Photos),
     .example = "http://home.51.com/someone", .built = true},
};

constexpr D kZolDomains[] = {Host::kZolDomain};
constexpr SiteRow kZolRows[] = {
    {.subType = kAnySubType, .albums = ALBUMS(GetZolAlbums), .photos = PHOTOS(GetZolPhotos),
     .example = "http://photo.zol.com.cn/someone/", .built = true},
};

constexpr D kPchomeDomains[] = {Host::kPchomeDomain};
constexpr SiteRow kPchomeRows[] = {
    {.subType = kAnySubType, .albums = ALBUMS(GetPchomeAlbums), .photos = PHOTOS(GetPchomePhotos),
     .example = "http://photo.pchome.com.tw/someone/", .built = true},
};

// --- 11: shops -------------------------------------------------------------------
constexpr D kShopDomains[] = {Host::kTaobaoDomain, Host::kTmallDomain, Host::k1688Domain};
// All three shop domains above recognise as this one site type, so the domain match alone does not
// choose the readers; the sub-type does. 2 takes the 1688 pair and every other value the Taobao
// pair.
constexpr SiteRow kShopRows[] = {
    {.subType = 2, .albums = ALBUMS(Get1688Offers), .photos = PHOTOS(Get1688OfferPhotos),
     .autoDownload = AutoDownload::WhenOne, .example = "http://shop.1688.com/", .built = true},
    {.subType = kElseSubType, .albums = ALBUMS(GetTaobaoItems), .photos = PHOTOS(GetTaobaoItemPhotos),
     .emptyMessage = Text::kTaobaoEmpty, .autoDownload = AutoDownload::WhenOne,
     .example = "http://shop123.taobao.com/", .login = LoginNeed::Sometimes, .built = true},
};
constexpr LoginItem kShopLogins[] = {{UiText::kLoginTaobao, LoginPage::kTaobao, 8}};

// --- 12..18 ------------------------------------------------------------------------
constexpr D kMokoDomains[] = {Host::kMokoDomain};
constexpr SiteRow kMokoRows[] = {
    {.subType = kAnySubType, .albums = ALBUMS(GetMokoPosts), .photos = PHOTOS(GetMokoPhotos),
     .example = "http://www.moko.cc/someone/indexpage.html", .login = LoginNeed::Sometimes, .built = true},
};
constexpr LoginItem kMokoLogins[] = {{UiText::kLoginMoko, LoginPage::kMoko, 6}};

constexpr D kBabytreeDomains[] = {Host::kBabytreeDomain};
// Unlike albumsFallback in the first QQ row, fallbackSubType names a whole other row, with its own
// photo reader as well. The second row names no fall-back, so the chain ends there and cannot loop
// back.
constexpr SiteRow kBabytreeRows[] = {
    {.subType = 0, .albums = ALBUMS(GetBabytreeAlbums), .photos = PHOTOS(GetBabytreePhotos),
     .fallbackSubType = 1, .example = "http://home.babytree.com/u12345/photo", .built = true},
    {.subType = 1, .albums = ALBUMS(GetBabytreeAlbums2), .photos = PHOTOS(GetBabytreePhotos2),
     .example = "http://www.babytree.com/12345", .built = true},
};

constexpr D kPconlineDomains[] = {Host::kPconlineDomain};
constexpr SiteRow kPconlineRows[] = {
    {.subType = kAnySubType, .albums = ALBUMS(GetPconlineAlbums), .photos = PHOTOS(GetPconlinePhotos),
     .example = "http://my.pconline.com.cn/12345/", .built = true},
};

constexpr D kHupuDomains[] = {Host::kHupuDomain};
constexpr SiteRow kHupuRows[] = {
    {.subType = kAnySubType, .albums = ALBUMS(GetHupuAlbums), .photos = PHOTOS(GetHupuPhotos),
     .emptyMessage = Text::kHupuEmpty, .example = "http://my.hupu.com/someone/photo", .login = LoginNeed::Yes, .built = true},
};
constexpr LoginItem kHupuLogins[] = {{UiText::kLoginHupu, LoginPage::kHupu, 10}};

constexpr D kJdDomains[] = {Host::kJdDomain};
constexpr SiteRow kJdRows[] = {
    {.subType = kAnySubType, .albums = ALBUMS(GetJdItem), .photos = PHOTOS(GetJdItemPhotos),
     .autoDownload = AutoDownload::WhenOne, .example = "http://item.jd.com/100012.html", .built = true},
};

constexpr D kInstagramDomains[] = {Host::kInstagramDomain};
// Always starts the download however many albums the list ends with, whereas the shop and JD rows
// ask for exactly one.
constexpr SiteRow kInstagramRows[] = {
    {.subType = kAnySubType, .albums = ALBUMS(GetInstagramUser), .photos = PHOTOS(GetInstagramPhotos),
     .autoDownload = AutoDownload::Always, .example = "http://instagram.com/someone/", .login = LoginNeed::Sometimes,
     .built = true},
};

constexpr D kHuabanDomains[] = {Host::kHuabanDomain};
constexpr SiteRow kHuabanRows[] = {
    {.subType = kAnySubType, .albums = ALBUMS(GetHuabanBoard), .photos = PHOTOS(GetHuabanPins),
     .autoDownload = AutoDownload::Always, .example = "http://huaban.com/boards/123/", .built = true},
};

// --- 19: the NetEase photo community by user (its addresses recognise as 2) --------
constexpr SiteRow kNeteasePpRows[] = {
    {.subType = kAnySubType, .albums = ALBUMS(GetNeteasePpAllAlbums), .photos = PHOTOS(GetNeteasePpPhotos),
     .example = "http://pp.163.com/someone/", .built = true},
};

#undef ALBUMS
#undef PHOTOS

// Each entry must stand at the position given by its listType, because FindSiteType indexes the
// array directly and never compares the number. The array size is fixed by kSiteTypeCount: an
// entry too many does not compile, but one too few would leave a zero-filled entry at the end, so
// the count and the table have to change together. The last value, where given, holds the option
// bits that belong to that site alone.
constexpr SiteType kSiteTypes[kSiteTypeCount] = {
    {0, "qzone", "QQ services", "QQ空间/QQ群/腾讯微博", kQqDomains, kQqSubDomains, PrepareQq, kQqRows, kQqLogins},
    {1, "baidu", "Baidu", "百度相册/贴吧", kBaiduDomains, {}, PrepareBaidu, kBaiduRows, kBaiduLogins},
    {2, "netease", "NetEase", "网易相册", kNeteaseDomains, {}, PrepareNetease, kNeteaseRows, kNeteaseLogins},
    {3, "renren", "Renren", "人人网", kRenrenDomains, {}, PrepareRenren, kRenrenRows, kRenrenLogins},
    {4, "sina", "Sina", "新浪博客/微博", kSinaDomains, {}, PrepareSina, kSinaRows, kSinaLogins},
    {5, "56", "56", "56相册", k56Domains, {}, Prepare56, k56Rows, k56Logins},
    {6, "poco", "poco", "POCO", kPocoDomains, {}, PreparePoco, kPocoRows, {}},
    {7, "yupoo", "Yupoo", "又拍相册", kYupooDomains, {}, PrepareYupoo, kYupooRows, kYupooLogins, OPT_YUPOO_BIG},
    {8, "51", "51", "51相册", k51Domains, {}, Prepare51, k51Rows, {}},
    {9, "zol", "ZOL", "中关村在线(ZOL)", kZolDomains, {}, PrepareZol, kZolRows, {}},
    {10, "pchome", "PCHome (Taiwan)", "PCHome相簿", kPchomeDomains, {}, PreparePchome, kPchomeRows, {}},
    {11, "shop", "shops", "淘宝/天猫/1688", kShopDomains, {}, PrepareShop, kShopRows, kShopLogins,
     OPT_SHOP_MAIN_ONLY | OPT_SHOP_DESC_ONLY},
    {12, "moko", "Moko", "美空", kMokoDomains, {}, PrepareMoko, kMokoRows, kMokoLogins},
    {13, "babytree", "Babytree", "宝宝树", kBabytreeDomains, {}, PrepareBabytree, kBabytreeRows, {}},
    {14, "pconline", "PConline", "太平洋电脑网", kPconlineDomains, {}, PreparePconline, kPconlineRows, {}},
    {15, "hupu", "Hupu", "虎扑", kHupuDomains, {}, PrepareAsTyped, kHupuRows, kHupuLogins},
    {16, "jd", "JD", "京东", kJdDomains, {}, PrepareJd, kJdRows, {}},
    {17, "instagram", "Instagram", "Instagram", kInstagramDomains, {}, PrepareInstagram, kInstagramRows, {}},
    {18, "huaban", "Huaban", "花瓣", kHuabanDomains, {}, PrepareHuaban, kHuabanRows, {}},
    {19, "neteasepp", "NetEase photo community", "网易摄影", {}, {}, PrepareAsTyped, kNeteasePpRows, {}},
};

// --- Defences: pacing, login walls, verification pages ------------------------
// Sites that ban fast clients get a small pause between page requests; the
// interval is drawn anew for every request.
constexpr Pacing kBanningSitePacing{200, 500};
constexpr D kQqLoginHosts[] = {Host::kQqLogin, Host::kQqLoginOld};
constexpr D kBaiduPaced[] = {Host::kTieba};
constexpr D kBaiduLoginHosts[] = {Host::kBaiduPassport, Host::kBaiduWappass};
constexpr D kBaiduMarkers[] = {"百度安全验证"};
constexpr D kSinaPaced[] = {Host::kWeibo, Host::kWeiboWww, Host::kWeiboPhoto};
constexpr D kSinaLoginHosts[] = {Host::kWeiboPassport, Host::kSinaLogin};
// Weibo's visitor page, which a client without its cookie gets instead of any page.
constexpr D kSinaMarkers[] = {"Sina Visitor System"};
constexpr D kShopPaced[] = {Host::kTaobaoItem};
constexpr D kShopLoginHosts[] = {Host::kTaobaoLogin};
// The slider check the shops put before a page for clients they suspect.
constexpr D kShopMarkers[] = {"请按住滑块，拖动到最右边"};
constexpr D kInstagramPaced[] = {Host::kInstagram, Host::kInstagramApi};

constexpr SiteGuard kSiteGuards[] = {
    {0, {}, {}, kQqLoginHosts, {}},
    {1, kBaiduPaced, kBanningSitePacing, kBaiduLoginHosts, kBaiduMarkers},
    {4, kSinaPaced, kBanningSitePacing, kSinaLoginHosts, kSinaMarkers},
    {11, kShopPaced, kBanningSitePacing, kShopLoginHosts, kShopMarkers},
    {17, kInstagramPaced, kBanningSitePacing, {}, {}},
};

// The combo texts contain Chinese, so the narrow strings of the tables are decoded as UTF-8 and
// not as Latin-1, which would garble them.
QString Utf8(const char *text) { return QString::fromUtf8(text); }

} // namespace

std::span<const SiteGuard> SiteGuards()
{
    return kSiteGuards;
}

const SiteGuard *FindSiteGuard(int listType)
{
    for (const SiteGuard &guard : kSiteGuards) {
        if (guard.listType == listType)
            return &guard;
    }
    return nullptr;
}

void ApplySitePacing(const QMap<int, Pacing> &sitePacing)
{
    for (const SiteGuard &guard : kSiteGuards) {
        const Pacing pacing = sitePacing.value(guard.listType, guard.pacing);
        for (const char *host : guard.pacedHosts)
            Net::Gates().SetPacing(QLatin1String(host), pacing);
    }
}

QString BlockedPage(int listType, const QString &url, const QString &finalUrl, const QString &page)
{
    const SiteGuard *guard = FindSiteGuard(listType);
    if (!guard)
        return {};
    const QString host = QUrl(finalUrl).host();
    for (const char *login : guard->loginHosts) {
        if (host.compare(QLatin1String(login), Qt::CaseInsensitive) == 0)
            return finalUrl;
    }
    for (const char *marker : guard->blockMarkers) {
        if (page.contains(Utf8(marker)))
            return url;
    }
    return {};
}

std::span<const SiteType> SiteTypes()
{
    return kSiteTypes;
}

const SiteType *FindSiteType(int listType)
{
    // The check protects the array access below. It also lets callers pass -1, the "unknown"
    // result of SiteTypeFromName, and get nullptr back. The valid range ends at 19, although the
    // settings have 24 slots.
    if (listType < 0 || listType >= kSiteTypeCount)
        return nullptr;
    return &kSiteTypes[listType];
}

// Scans the site's rows once. For site type 11, sub-type 2 returns the 1688 row, while 0 matches
// no row exactly and returns the "else" row. For site type 3, sub-type 5 gives nullptr.
const SiteRow *FindSiteRow(int listType, int subType)
{
    const SiteType *site = FindSiteType(listType);
    if (!site)
        return nullptr;
    const SiteRow *fallback = nullptr;
    for (const SiteRow &row : site->rows) {
        // The first exact or "any" match ends the search, so an "any" row placed before an exact
        // one would hide it. In the tables above an "any" row always stands alone.
        if (row.subType == subType || row.subType == kAnySubType)
            return &row;
        // The "else" row is only remembered, not returned, because a later row may still name the
        // sub-type exactly. Its place among the rows therefore does not matter.
        if (row.subType == kElseSubType)
            fallback = &row;
    }
    return fallback;
}

// An unknown site type gives an empty string, so callers can show the result without checking the
// type first.
QString ServiceName(int listType)
{
    const SiteType *site = FindSiteType(listType);
    return site ? Utf8(site->service) : QString();
}

QString SiteComboText(int listType)
{
    const SiteType *site = FindSiteType(listType);
    return site ? Utf8(site->comboText) : QString();
}

// Tries the whole text as a short name, then as an index. "56" returns 5 and "51" returns 8 by
// name; "11" is no name and returns 11 as an index; "20" is a number outside the table and returns
// -1.
int SiteTypeFromName(QStringView name)
{
    // Short names first: "56" and "51" are names, not indices.
    for (const SiteType &site : kSiteTypes) {
        if (name.compare(QLatin1StringView(site.shortName), Qt::CaseInsensitive) == 0)
            return site.listType;
    }
    bool isNumber = false;
    // toInt returns 0 for text that is not a number, and 0 is a valid site type. Without the flag,
    // a mistyped name would select the QQ services.
    const int index = name.toInt(&isNumber);
    return isNumber && FindSiteType(index) ? index : -1;
}

// Looks for a site that owns the bit and lets that owner decide: OPT_YUPOO_BIG is offered for type
// 7 only. A bit without an owner reaches the end and is offered everywhere. Pass one bit at a
// time, since with several the first owner in table order answers for them all.
bool OptionOffered(quint16 bit, int listType)
{
    for (const SiteType &site : kSiteTypes) {
        if (site.ownOptions & bit)
            return site.listType == listType;
    }
    return true;
}

QList<LoginItem> LoginItems()
{
    QList<LoginItem> items;
    for (const SiteType &site : kSiteTypes)
        items.append(QList<LoginItem>(site.logins.begin(), site.logins.end()));
    // Table order differs from menu order: Yupoo's item has order 5 and comes before Weibo's with
    // 7, though its site type is later. std::sort does not keep equal elements in order, so every
    // menuOrder must be unique; the tables use 0 to 10 once each.
    std::sort(items.begin(), items.end(),
              [](const LoginItem &a, const LoginItem &b) { return a.menuOrder < b.menuOrder; });
    return items;
}

// For site type 0, sub-type 2 gets the Tencent Weibo item, while 0 and 1 get the Qzone item. A
// site with an empty login list skips the loop and gives nullptr.
const LoginItem *LoginItemFor(int listType, int subType)
{
    const SiteType *site = FindSiteType(listType);
    if (!site)
        return nullptr;
    const LoginItem *serving = nullptr;
    for (const LoginItem &item : site->logins) {
        if (item.subType == subType)
            return &item;
        // An "any" item is held back until the loop ends, so an exact item wins even when listed
        // after it, as in the QQ list. This differs from FindSiteRow, where an "any" row returns
        // at once. If there were several, the first would be kept.
        if (item.subType == kAnySubType && !serving)
            serving = &item;
    }
    return serving;
}

QString LoginNeedText(LoginNeed need)
{
    // The switch has no default label, so a compiler that warns about unhandled enumerators can
    // point here when LoginNeed grows.
    switch (need) {
    case LoginNeed::No: return QStringLiteral("no");
    case LoginNeed::Sometimes: return QStringLiteral("for private albums");
    case LoginNeed::Yes: return QStringLiteral("yes");
    }
    return {};
}

// The two markers lie at the bottom of the int range and would print as huge negative numbers, so
// they are worded before the plain number case.
QString SubTypeText(int subType)
{
    if (subType == kAnySubType)
        return QStringLiteral("any");
    if (subType == kElseSubType)
        return QStringLiteral("other");
    return QString::number(subType);
}

// Writes one line per sub-type row, not per site, so a site with three rows repeats its short name
// and combo text three times. Cells are inserted unescaped: a "|" in a table text would shift the
// columns.
QString SiteSupportTable()
{
    QString text = QStringLiteral("| --site | sub-type | site | what to type | login | album list | photos | state |\n"
                                  "|---|---|---|---|---|---|---|---|\n");
    for (const SiteType &site : kSiteTypes) {
        for (const SiteRow &row : site.rows) {
            // All eight values go into a single arg call, which replaces the markers in one pass.
            // With chained calls, a percent sign and digit inside an example address could be
            // taken for a marker.
            text += QStringLiteral("| %1 | %2 | %3 | `%4` | %5 | `%6` | `%7` | %8 |\n")
                        .arg(Utf8(site.shortName), SubTypeText(row.subType), Utf8(site.comboText),
                             Utf8(row.example), LoginNeedText(row.login), Utf8(row.albums.name),
                             Utf8(row.photos.name), row.built ? QStringLiteral("works") : QStringLiteral("not yet"));
        }
    }
    return text;
}

bool RunPhotoListReader(CVantrelCore &wnd, int position)
{
    const int listType = wnd.m_nListType;
    if (!FindSiteType(listType))
        return false;
    const SiteRow *row = FindSiteRow(listType, wnd.m_nListSubType);
    if (!row)
        return true; // a sub-type without a reader: the album simply has no photos
    const int before = wnd.m_photoList.Count();
    row->photos.run(wnd, position);
    // The photos handed over to have their pages read may still join.
    if (row->photosFallback.run)
        AddResolvedPhotos(wnd, true);
    if (row->photosFallback.run && wnd.m_photoList.Count() == before)
        row->photosFallback.run(wnd, position);
    return true;
}
