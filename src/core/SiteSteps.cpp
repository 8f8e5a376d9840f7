#include "core/SiteSteps.h"

#include "core/Hosts.h"
#include "core/Messages.h"
#include "core/Recognition.h"
#include "core/StoredTexts.h"
#include "text/TextToolkit.h"

#include <initializer_list>

namespace {

using Markers = std::initializer_list<const char *>;

QLatin1String L(const char *text) { return QLatin1String(text); }

// Drop through each marker in turn: what precedes its first occurrence goes,
// together with the marker; a missing marker leaves the text alone.
void DropThrough(QString &text, Markers markers)
{
    for (const char *marker : markers)
        SkipPast(text, QString::fromUtf8(marker), true);
}

// Cut at each marker: keep what precedes its first occurrence.
void CutAt(QString &text, Markers markers)
{
    for (const char *marker : markers)
        TruncateAt(text, QString::fromUtf8(marker));
}

bool Has(const QString &text, const char *fragment) { return text.contains(L(fragment)); }

QString Address(const char *host, const QString &pathAndQuery)
{
    return QStringLiteral("http://") + L(host) + pathAndQuery;
}

// Site type 0: Qzone, QQ group or Tencent Weibo by the sub-combo, except that
// a Tencent Weibo home-page address takes the Weibo branch whenever the
// sub-combo is not on Qzone.
SiteStep QqStep(int subType, const QString &input)
{
    SiteStep step;
    QString t = input;
    if (subType != QQ_SUB_QZONE && Has(input, Host::kTencentWeiboHome))
        subType = QQ_SUB_TENCENT_WEIBO;

    switch (subType) {
    case QQ_SUB_QZONE:
        DropThrough(t, {"com/"});
        CutAt(t, {"/", "&", "*", "?", "#"});
        // Only a QQ number identifies a space; an empty remainder (an address
        // that ends right after the host) is no number either.
        if (!IsDigitsOnly(t)) {
            step.message = Msg(Text::kQzoneNumberOnly);
            return step;
        }
        step.text = t;
        step.reader = AlbumReader::QzoneV2;
        step.fallback = AlbumReader::QzoneV3;
        step.subType = QQ_SUB_QZONE;
        step.after = AfterReader::OwnerIsText;
        step.emptyMessage = Text::kQzoneEmpty;
        return step;
    case QQ_SUB_TENCENT_WEIBO:
        DropThrough(t, {".com/", "hoto/"});
        CutAt(t, {"/", "?"});
        step.text = t;
        step.listParam2 = t;
        step.ownerDir = t;
        step.reader = AlbumReader::TencentWeibo;
        step.subType = QQ_SUB_TENCENT_WEIBO;
        step.emptyMessage = Text::kTencentWeiboEmpty;
        return step;
    case QQ_SUB_GROUP:
        DropThrough(t, {"!/"});
        CutAt(t, {"/", "?", "#"});
        step.text = t;
        step.ownerDir = t;
        step.reader = AlbumReader::QqGroup;
        step.subType = QQ_SUB_GROUP;
        step.emptyMessage = Text::kQqGroupEmpty;
        return step;
    default:
        return step; // no such sub-combo entry: nothing to run
    }
}

QString BaiduUserOfText(QString text)
{
    DropThrough(text, {"u/"});
    CutAt(text, {"/", "?", "#", "&"});
    return text;
}

SiteStep BaiduStep(const QString &input)
{
    SiteStep step;
    step.text = input;
    const bool tieba = Has(input, Host::kTieba);
    if (tieba && (Has(input, "photo/p?kw=") || Has(input, "com/p/"))) {
        // One Tieba photo album; a post address is first turned into one.
        if (Has(input, "com/p/")) {
            QString post = input;
            DropThrough(post, {"com/p/"});
            CutAt(post, {"/", "?", "#", "&"});
            step.listParam1 = post;
            step.lookup = PageLookup::TiebaPost;
            step.lookupUrl = input;
        }
        step.reader = AlbumReader::TiebaPostAlbum;
        step.after = AfterReader::TiebaPostForum;
        step.subType = 2;
        step.autoDownload = AutoDownload::WhenOne;
        return step;
    }
    if (tieba) {
        step.text = TiebaForumOfAddress(input);
        step.listParam1 = step.text;
        step.reader = AlbumReader::TiebaAlbums;
        step.after = AfterReader::OwnerIsForum;
        step.subType = 1;
        return step;
    }
    if (!Has(input, "u/")) {
        step.lookup = PageLookup::BaiduUser;
        step.lookupUrl = input;
    } else {
        step.text = BaiduUserOfText(input);
    }
    step.reader = AlbumReader::BaiduAlbums;
    step.subType = 0;
    return step;
}

SiteStep NeteaseStep(const QString &input)
{
    SiteStep step;
    step.text = input;
    if (Has(input, Host::kNeteasePp)) {
        step.reader = AlbumReader::NeteasePpAlbums;
        step.subType = 1;
    } else {
        step.reader = AlbumReader::NeteaseAlbums; // the sub-type stays as it is
    }
    return step;
}

SiteStep RenrenStep(const QString &input)
{
    SiteStep step;
    QString t = input;
    if (Has(input, "/album-")) {
        CutAt(t, {"?"});
        step.text = t;
        step.subType = 0;
        step.reader = AlbumReader::RenrenAlbums;
        return step;
    }
    if (Has(input, Host::kRenrenZhan)) {
        step.text = t;
        step.subType = 10;
        step.reader = AlbumReader::RenrenZhanAlbums;
        step.emptyMessage = Text::kRenrenZhanEmpty;
        return step;
    }
    const bool publicPage = Has(input, Host::kRenrenPage);
    DropThrough(t, {"id="});
    CutAt(t, {"?", "/album", "/profile", "/channel-"});
    const qsizetype slash = t.lastIndexOf(u'/');
    if (slash >= 0)
        t = t.mid(slash + 1);
    if (IsDigitsOnly(t)) {
        step.text = t.trimmed();
    } else {
        // A user name or page name: its page tells the numeric id.
        step.lookup = PageLookup::RenrenUser;
        step.lookupUrl = Address(publicPage ? Host::kRenrenPage : Host::kRenren, u'/' + t);
        step.text = t;
    }
    step.subType = 0;
    step.reader = AlbumReader::RenrenAlbums;
    return step;
}

SiteStep SinaStep(const QString &input)
{
    SiteStep step;
    step.text = input;
    step.emptyMessage = Text::kSinaEmpty;
    if (Has(input, "/s/")) {
        const qsizetype underscore = input.lastIndexOf(u'_');
        if (underscore >= 0)
            step.text = input.left(underscore);
        step.subType = 1;
        step.reader = AlbumReader::SinaArticleList;
    } else if (Has(input, Host::kWeibo)) {
        step.subType = 2;
        step.reader = AlbumReader::WeiboAlbums;
    } else {
        step.subType = 0;
        step.reader = AlbumReader::SinaBlogAlbums;
    }
    return step;
}

SiteStep Step56(const QString &input)
{
    SiteStep step;
    QString user = input;
    DropThrough(user, {"user=", "album/"});
    CutAt(user, {"&", "/", "?"});
    step.ownerDir = user;
    step.text = Address(Host::k56Photo, QStringLiteral("/photo/album/index.php?user=%1&perPage=20").arg(user));
    step.reader = AlbumReader::Albums56;
    return step;
}

SiteStep PocoStep(const QString &input)
{
    SiteStep step;
    QString t = input;
    if (Has(input, "/album") || Has(input, "/theme")) {
        DropThrough(t, {"user_id-", "user_id="});
        CutAt(t, {"&", "."});
        step.text = t;
        step.subType = 0;
        step.reader = AlbumReader::PocoAlbums;
        return step;
    }
    if (!(Has(input, "act_list") && Has(input, "&"))) {
        DropThrough(t, {"id-", "id="});
        CutAt(t, {"/", "&", "*", "?", "#", "."});
        step.listParam1 = t;
        t = Address(Host::kPocoMy, QStringLiteral("/act/act_list.htx&user_id=%1&act_type_id=0").arg(t));
    }
    // The reader adds its own "p=" page parameter.
    t.replace(L("p="), L("zqv="));
    step.text = t;
    step.subType = 1;
    step.reader = AlbumReader::PocoActivities;
    return step;
}

SiteStep YupooStep(const QString &input)
{
    SiteStep step;
    QString t = input;
    t.replace(L("/collections"), L("/albums/"));
    if (Has(t, Host::kYupooVSub)) {
        DropThrough(t, {"http://"});
        CutAt(t, {".v"});
        t = Address(Host::kYupooV, QStringLiteral("/photos/") + t + QStringLiteral("/albums/"));
    } else if (Has(t, Host::kYupooV) || Has(t, Host::kYupooWww)) {
        CutAt(t, {"page"});
    } else {
        DropThrough(t, {"http://"});
        CutAt(t, {Host::kYupooDot});
        t = Address(Host::kYupooWww, QStringLiteral("/photos/") + t + QStringLiteral("/albums/"));
    }
    if (!t.endsWith(u'/'))
        t += u'/';
    step.text = t;
    step.reader = AlbumReader::YupooAlbums;
    step.emptyMessage = Text::kYupooEmpty;
    return step;
}

SiteStep ShopStep(const QString &input)
{
    SiteStep step;
    QString t = input;
    CutAt(t, {"#"});
    step.autoDownload = AutoDownload::WhenOne;
    // The user's own page-number and view parameters are renamed so that
    // they do not compete with the ones the shop readers append.
    const auto keepQuery = [](QString &text, const char *view) {
        if (!text.contains(u'?'))
            text += u'?';
        text.replace(L("pageNum="), L("Zqv1="));
        text.replace(L(view), L("Zqv2="));
    };
    if (Has(t, Host::k1688Domain)) {
        if (Has(t, ".com/offer")) {
            // one offer: as it is
        } else if (Has(t, "/page/")) {
            keepQuery(t, "showType=");
        } else {
            CutAt(t, {"com"});
            t += QStringLiteral("com/page/offerlist.htm?");
        }
        step.reader = AlbumReader::Offers1688;
        step.subType = 2;
    } else {
        if (Has(t, "search") || Has(t, "item.") || Has(t, "/category-")) {
            keepQuery(t, "viewType=");
        } else {
            CutAt(t, {"com"});
            t += QStringLiteral("com/?search=y");
        }
        step.reader = AlbumReader::TaobaoItems;
        step.emptyMessage = Text::kTaobaoEmpty;
    }
    step.text = t;
    return step;
}

SiteStep MokoStep(const QString &input)
{
    SiteStep step;
    step.reader = AlbumReader::MokoPosts;
    if (Has(input, "/post")) {
        step.text = input;
        return step;
    }
    QString user = input;
    SkipPast(user, QLatin1String(Host::kMokoDomain) + u'/', true);
    CutAt(user, {"/"});
    step.text = Address(Host::kMokoWww, QStringLiteral("/post/") + user + QStringLiteral("/list.html"));
    return step;
}

SiteStep PconlineStep(const QString &input)
{
    SiteStep step;
    QString t = input;
    step.reader = AlbumReader::PconlineAlbums;
    if (Has(t, "_p")) {
        for (int n = 1; n <= 99; ++n) {
            const QString page = QStringLiteral("_p%1_").arg(n);
            if (t.contains(page)) {
                t.replace(page, QStringLiteral("_dk1stp_"));
                break;
            }
        }
    } else if (Has(t, "myphoto.")) {
        t.replace(QStringLiteral(".html"), QStringLiteral("_dk1stp_n15.html"));
    } else {
        DropThrough(t, {".cn/"});
        CutAt(t, {"/"});
        step.listParam1 = t;
        t = Address(Host::kPconlinePhoto, QStringLiteral("/%1/myphoto_dk1stp_n15.html").arg(t));
    }
    step.text = t;
    return step;
}

SiteStep SimpleStep(const QString &text, AlbumReader reader)
{
    SiteStep step;
    step.text = text;
    step.reader = reader;
    return step;
}

} // namespace

const char *AlbumReaderName(AlbumReader reader)
{
    switch (reader) {
    case AlbumReader::None: return "";
    case AlbumReader::QzoneV2: return "GetQzoneAlbumsV2";
    case AlbumReader::QzoneV3: return "GetQzoneAlbumsV3";
    case AlbumReader::QqGroup: return "GetQqGroupAlbums";
    case AlbumReader::TencentWeibo: return "GetTencentWeiboAlbums";
    case AlbumReader::BaiduAlbums: return "GetBaiduAlbums";
    case AlbumReader::TiebaAlbums: return "GetTiebaAlbums";
    case AlbumReader::TiebaPostAlbum: return "GetTiebaPostAlbum";
    case AlbumReader::NeteasePpAlbums: return "GetNeteasePpAlbums";
    case AlbumReader::NeteaseAlbums: return "GetNeteaseAlbums";
    case AlbumReader::RenrenAlbums: return "GetRenrenAlbums";
    case AlbumReader::RenrenZhanAlbums: return "GetRenrenZhanAlbums";
    case AlbumReader::SinaBlogAlbums: return "GetSinaBlogAlbums";
    case AlbumReader::SinaArticleList: return "GetSinaArticleList";
    case AlbumReader::WeiboAlbums: return "GetWeiboAlbums";
    case AlbumReader::Albums56: return "Get56Albums";
    case AlbumReader::PocoAlbums: return "GetPocoAlbums";
    case AlbumReader::PocoActivities: return "GetPocoActivities";
    case AlbumReader::YupooAlbums: return "GetYupooAlbums";
    case AlbumReader::Albums51: return "Get51Albums";
    case AlbumReader::ZolAlbums: return "GetZolAlbums";
    case AlbumReader::PchomeAlbums: return "GetPchomeAlbums";
    case AlbumReader::Offers1688: return "Get1688Offers";
    case AlbumReader::TaobaoItems: return "GetTaobaoItems";
    case AlbumReader::MokoPosts: return "GetMokoPosts";
    case AlbumReader::BabytreeAlbums: return "GetBabytreeAlbums";
    case AlbumReader::BabytreeAlbums2: return "GetBabytreeAlbums2";
    case AlbumReader::PconlineAlbums: return "GetPconlineAlbums";
    case AlbumReader::HupuAlbums: return "GetHupuAlbums";
    case AlbumReader::JdItem: return "GetJdItem";
    case AlbumReader::InstagramUser: return "GetInstagramUser";
    case AlbumReader::HuabanBoard: return "GetHuabanBoard";
    case AlbumReader::NeteasePpAllAlbums: return "GetNeteasePpAllAlbums";
    }
    return "";
}

bool IsDigitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString TiebaForumOfAddress(QString text)
{
    DropThrough(text, {"kw="});
    CutAt(text, {"/", "?", "#", "&"});
    return text;
}

SiteStep PrepareSiteStep(int listType, int subType, const QString &text)
{
    QString t = text;
    switch (listType) {
    case 0:
        return QqStep(subType, text);
    case 1:
        return BaiduStep(text);
    case 2:
        return NeteaseStep(text);
    case 3:
        return RenrenStep(text);
    case 4:
        return SinaStep(text);
    case 5:
        return Step56(text);
    case 6:
        return PocoStep(text);
    case 7:
        return YupooStep(text);
    case 8: {
        if (Has(t, "http://")) {
            DropThrough(t, {"com/"});
            CutAt(t, {"/"});
        }
        SiteStep step = SimpleStep(t, AlbumReader::Albums51);
        step.ownerDir = t;
        return step;
    }
    case 9:
        if (Has(t, "http://")) {
            DropThrough(t, {"cn/"});
            CutAt(t, {"/"});
        }
        return SimpleStep(t, AlbumReader::ZolAlbums);
    case 10: {
        DropThrough(t, {"com.tw/"});
        CutAt(t, {"/", "&", "*", "?"});
        SiteStep step = SimpleStep(t, AlbumReader::PchomeAlbums);
        step.ownerDir = t;
        return step;
    }
    case 11:
        return ShopStep(text);
    case 12:
        return MokoStep(text);
    case 13: {
        DropThrough(t, {"om/"});
        CutAt(t, {"&", "/"});
        SiteStep step = SimpleStep(t, AlbumReader::BabytreeAlbums);
        step.subType = 0;
        step.fallback = AlbumReader::BabytreeAlbums2;
        step.fallbackSubType = 1;
        return step;
    }
    case 14:
        return PconlineStep(text);
    case 15: {
        SiteStep step = SimpleStep(t, AlbumReader::HupuAlbums);
        step.emptyMessage = Text::kHupuEmpty;
        return step;
    }
    case 16: {
        if (!Has(t, Host::kJdItem)) {
            SiteStep step;
            step.message = Deciphered(StoredText::JdAddress);
            return step;
        }
        SiteStep step = SimpleStep(t, AlbumReader::JdItem);
        step.autoDownload = AutoDownload::WhenOne;
        return step;
    }
    case 17: {
        DropThrough(t, {"com/"});
        CutAt(t, {"/", "?", "#"});
        SiteStep step = SimpleStep(t, AlbumReader::InstagramUser);
        step.autoDownload = AutoDownload::Always;
        return step;
    }
    case 18: {
        if (!Has(t, "/boards/")) {
            SiteStep step;
            step.message = Deciphered(StoredText::HuabanBoard).replace(u'^', u'\n');
            return step;
        }
        SiteStep step = SimpleStep(t, AlbumReader::HuabanBoard);
        step.autoDownload = AutoDownload::Always;
        return step;
    }
    case 19:
        return SimpleStep(t, AlbumReader::NeteasePpAllAlbums);
    default:
        return {};
    }
}

void CompleteLookup(SiteStep &step, const QString &page)
{
    QString text = page;
    switch (step.lookup) {
    case PageLookup::TiebaPost: {
        const QString forum = CutBetween(text, u"?kw=", u"\"");
        step.text = Address(Host::kTieba, QStringLiteral("/photo/p?kw=%1&fp=1&tid=%2")
                                              .arg(forum, step.listParam1.value_or(QString())));
        break;
    }
    case PageLookup::BaiduUser:
        step.text = BaiduUserOfText(CutBetween(text, u"/profile/", u"\""));
        break;
    case PageLookup::RenrenUser: {
        QString id = CutBetween(text, u"pid: '", u"'");
        if (id.isEmpty())
            id = CutBetween(text, u"profile_owner =", u";");
        step.text = id.trimmed();
        break;
    }
    case PageLookup::None:
        break;
    }
}
