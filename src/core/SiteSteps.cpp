#include "core/SiteSteps.h"

#include "core/SiteTable.h"

#include "core/Hosts.h"
#include "core/Messages.h"
#include "core/Recognition.h"
#include "core/StoredTexts.h"
#include "text/TextToolkit.h"

namespace {

QLatin1String L(const char *text) { return QLatin1String(text); }

// Case-sensitive and not anchored: a fragment counts wherever it stands, even in a query.
bool Has(const QString &text, const char *fragment) { return text.contains(L(fragment)); }

// The path must bring its own leading '/', as none is put between host and path.
QString Address(const char *host, const QString &pathAndQuery)
{
    return QStringLiteral("http://") + L(host) + pathAndQuery;
}

// Serves typed addresses and, through CompleteLookup(), the profile link found in a page, so both
// give the same user text.
QString BaiduUserOfText(QString text)
{
    DropThrough(text, {u"u/"});
    CutAt(text, {u"/", u"?", u"#", u"&"});
    return text;
}

} // namespace

// Site type 0: Qzone, QQ group or Tencent Weibo by the sub-combo, except that
// a Tencent Weibo home-page address takes the Weibo branch whenever the
// sub-combo is not on Qzone.
SiteStep PrepareQq(int subType, const QString &input)
{
    SiteStep step;
    QString t = input;
    // Done before the switch, so a Weibo address entered with the group entry selected isn't cut
    // as a group number.
    if (subType != QQ_SUB_QZONE && Has(input, Host::kTencentWeiboHome))
        subType = QQ_SUB_TENCENT_WEIBO;

    switch (subType) {
    case QQ_SUB_QZONE:
        // "com/12345?x" becomes "12345?x" and then "12345".
        DropThrough(t, {u"com/"});
        CutAt(t, {u"/", u"&", u"*", u"?", u"#"});
        // Only a QQ number identifies a space; an empty remainder (an address
        // that ends right after the host) is no number either.
        if (!IsDigitsOnly(t)) {
            step.message = Msg(Text::kQzoneNumberOnly);
            return step;
        }
        step.text = t;
        step.subType = QQ_SUB_QZONE;
        step.after = AfterReader::OwnerIsText;
        return step;
    case QQ_SUB_TENCENT_WEIBO:
        DropThrough(t, {u".com/", u"hoto/"});
        CutAt(t, {u"/", u"?"});
        step.text = t;
        // The reader's text, the second list parameter and the owner folder all get the same name.
        step.listParam2 = t;
        step.ownerDir = t;
        step.subType = QQ_SUB_TENCENT_WEIBO;
        return step;
    case QQ_SUB_GROUP:
        DropThrough(t, {u"!/"});
        CutAt(t, {u"/", u"?", u"#"});
        step.text = t;
        step.ownerDir = t;
        step.subType = QQ_SUB_GROUP;
        return step;
    default:
        return step; // no such sub-combo entry: nothing to run
    }
}

SiteStep PrepareBaidu(int, const QString &input)
{
    SiteStep step;
    step.text = input;
    const bool tieba = Has(input, Host::kTieba);
    // Must come before the general Tieba branch below, which would take these addresses for a
    // forum.
    if (tieba && (Has(input, "photo/p?kw=") || Has(input, "com/p/"))) {
        // One Tieba photo album; a post address is first turned into one.
        if (Has(input, "com/p/")) {
            QString post = input;
            DropThrough(post, {u"com/p/"});
            CutAt(post, {u"/", u"?", u"#", u"&"});
            // Keeps the post's number for CompleteLookup(), which puts it into the album address
            // as tid.
            step.listParam1 = post;
            step.lookup = PageLookup::TiebaPost;
            step.lookupUrl = input;
        }
        step.after = AfterReader::TiebaPostForum;
        step.subType = 2;
        return step;
    }
    if (tieba) {
        // The forum name from "kw=" serves as both the text and the first list parameter.
        step.text = TiebaForumOfAddress(input);
        step.listParam1 = step.text;
        step.after = AfterReader::OwnerIsForum;
        step.subType = 1;
        return step;
    }
    // Without "u/" the address doesn't give the user directly, so the page has to be fetched;
    // until then text holds the raw input.
    if (!Has(input, "u/")) {
        step.lookup = PageLookup::BaiduUser;
        step.lookupUrl = input;
    } else {
        step.text = BaiduUserOfText(input);
    }
    step.subType = 0;
    return step;
}

SiteStep PrepareNetease(int, const QString &input)
{
    SiteStep step;
    step.text = input;
    if (Has(input, Host::kNeteasePp)) {
        step.subType = 1;
    } else { // the sub-type stays as it is
    }
    return step;
}

SiteStep PrepareRenren(int, const QString &input)
{
    SiteStep step;
    QString t = input;
    // An album address is complete once its query is cut, so it is settled before the user-id
    // steps below can shorten it.
    if (Has(input, "/album-")) {
        CutAt(t, {u"?"});
        step.text = t;
        step.subType = 0;
        return step;
    }
    if (Has(input, Host::kRenrenZhan)) {
        step.text = t;
        step.subType = 10;
        return step;
    }
    const bool publicPage = Has(input, Host::kRenrenPage);
    DropThrough(t, {u"id="});
    CutAt(t, {u"?", u"/album", u"/profile", u"/channel-"});
    // Keeps what follows the last slash: "host/12345/profile" was cut to "host/12345" above and
    // now gives "12345".
    const qsizetype slash = t.lastIndexOf(u'/');
    if (slash >= 0)
        t = t.mid(slash + 1);
    if (IsDigitsOnly(t)) {
        step.text = t.trimmed();
    } else {
        // A user name or page name: its page tells the numeric id.
        step.lookup = PageLookup::RenrenUser;
        // Uses the same host family as the input, since public pages and users live on different
        // hosts.
        step.lookupUrl = Address(publicPage ? Host::kRenrenPage : Host::kRenren, u'/' + t);
        step.text = t;
    }
    step.subType = 0;
    return step;
}

SiteStep PrepareSina(int, const QString &input)
{
    SiteStep step;
    step.text = input;
    if (Has(input, "/s/")) {
        // Drops the last underscore and the rest: "list_77_0_1.html" becomes "list_77_0".
        const qsizetype underscore = input.lastIndexOf(u'_');
        if (underscore >= 0)
            step.text = input.left(underscore);
        step.subType = 1;
    } else if (Has(input, Host::kWeibo)) {
        step.subType = 2;
    } else {
        step.subType = 0;
    }
    return step;
}

SiteStep Prepare56(int, const QString &input)
{
    SiteStep step;
    QString user = input;
    DropThrough(user, {u"user=", u"album/"});
    CutAt(user, {u"&", u"/", u"?"});
    step.ownerDir = user;
    // Builds the album-list address from the user name alone, so an address and a bare name lead
    // to the same list.
    step.text = Address(Host::k56Photo, QStringLiteral("/photo/album/index.php?user=%1&perPage=20").arg(user));
    return step;
}

SiteStep PreparePoco(int, const QString &input)
{
    SiteStep step;
    QString t = input;
    if (Has(input, "/album") || Has(input, "/theme")) {
        DropThrough(t, {u"user_id-", u"user_id="});
        // The dot ends the id in a path such as "user_id-123.html", giving "123".
        CutAt(t, {u"&", u"."});
        step.text = t;
        step.subType = 0;
        return step;
    }
    // An address that is already an activity list with parameters is kept; from other input the
    // user id is taken and the list address built.
    if (!(Has(input, "act_list") && Has(input, "&"))) {
        DropThrough(t, {u"id-", u"id="});
        CutAt(t, {u"/", u"&", u"*", u"?", u"#", u"."});
        step.listParam1 = t;
        t = Address(Host::kPocoMy, QStringLiteral("/act/act_list.htx&user_id=%1&act_type_id=0").arg(t));
    }
    // The reader adds its own "p=" page parameter.
    t.replace(L("p="), L("zqv="));
    step.text = t;
    step.subType = 1;
    return step;
}

SiteStep PrepareYupoo(int, const QString &input)
{
    SiteStep step;
    QString t = input;
    // Changes the copy, so the host tests below and the final text see the album form.
    t.replace(L("/collections"), L("/albums/"));
    if (Has(t, Host::kYupooVSub)) {
        DropThrough(t, {u"http://"});
        CutAt(t, {u".v"});
        t = Address(Host::kYupooV, QStringLiteral("/photos/") + t + QStringLiteral("/albums/"));
    } else if (Has(t, Host::kYupooV) || Has(t, Host::kYupooWww)) {
        // Removes the user's own page choice along with what follows it.
        CutAt(t, {u"page"});
    } else {
        DropThrough(t, {u"http://"});
        CutAt(t, {QString::fromLatin1(Host::kYupooDot)});
        t = Address(Host::kYupooWww, QStringLiteral("/photos/") + t + QStringLiteral("/albums/"));
    }
    if (!t.endsWith(u'/'))
        t += u'/';
    step.text = t;
    return step;
}

SiteStep PrepareShop(int, const QString &input)
{
    SiteStep step;
    QString t = input;
    CutAt(t, {u"#"});
    // The user's own page-number and view parameters are renamed so that
    // they do not compete with the ones the shop readers append.
    const auto keepQuery = [](QString &text, const char *view) {
        // Guarantees a '?', so that parameters can be appended to the result.
        if (!text.contains(u'?'))
            text += u'?';
        // "pageNum=3" becomes "Zqv1=3": the value stays but no longer acts as a page number.
        text.replace(L("pageNum="), L("Zqv1="));
        text.replace(L(view), L("Zqv2="));
    };
    if (Has(t, Host::k1688Domain)) {
        if (Has(t, ".com/offer")) {
            // one offer: as it is
        } else if (Has(t, "/page/")) {
            keepQuery(t, "showType=");
        } else {
            // The cut takes "com" away too, which is why the appended text begins with it.
            CutAt(t, {u"com"});
            t += QStringLiteral("com/page/offerlist.htm?");
        }
        // Selects the 1688 branch in RunPhotoListReader().
        step.subType = 2;
    } else {
        if (Has(t, "search") || Has(t, "item.") || Has(t, "/category-")) {
            keepQuery(t, "viewType=");
        } else {
            CutAt(t, {u"com"});
            t += QStringLiteral("com/?search=y");
        }
    }
    step.text = t;
    return step;
}

SiteStep PrepareMoko(int, const QString &input)
{
    SiteStep step;
    // A post address is already usable; otherwise user "zq" leads to "/post/zq/list.html".
    if (Has(input, "/post")) {
        step.text = input;
        return step;
    }
    QString user = input;
    SkipPast(user, QLatin1String(Host::kMokoDomain) + u'/', true);
    CutAt(user, {u"/"});
    step.text = Address(Host::kMokoWww, QStringLiteral("/post/") + user + QStringLiteral("/list.html"));
    return step;
}

SiteStep PreparePconline(int, const QString &input)
{
    SiteStep step;
    QString t = input;
    if (Has(t, "_p")) {
        // The closing underscore keeps "_p1_" from matching inside "_p12_". Pages 1 to 99 are
        // covered, and the search ends at the first number found, whose occurrences are all
        // replaced.
        for (int n = 1; n <= 99; ++n) {
            const QString page = QStringLiteral("_p%1_").arg(n);
            if (t.contains(page)) {
                t.replace(page, QStringLiteral("_dk1stp_"));
                break;
            }
        }
    } else if (Has(t, "myphoto.")) {
        // "myphoto.html" becomes "myphoto_dk1stp_n15.html", the same marker that the other two
        // branches produce.
        t.replace(QStringLiteral(".html"), QStringLiteral("_dk1stp_n15.html"));
    } else {
        DropThrough(t, {u".cn/"});
        CutAt(t, {u"/"});
        step.listParam1 = t;
        t = Address(Host::kPconlinePhoto, QStringLiteral("/%1/myphoto_dk1stp_n15.html").arg(t));
    }
    step.text = t;
    return step;
}

// Accepts ASCII digits only, unlike QChar::isDigit(), which takes those of other scripts. Empty
// text is refused, so callers need no check of their own.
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
    DropThrough(text, {u"kw="});
    CutAt(text, {u"/", u"?", u"#", u"&"});
    return text;
}

SiteStep PrepareSiteStep(int listType, int subType, const QString &text)
{
    const SiteType *site = FindSiteType(listType);
    // An unknown site type gives a default step instead of a call through null.
    return site ? site->prepare(subType, text) : SiteStep{};
}

SiteStep Prepare51(int, const QString &text)
{
    QString t = text;
    // Only an address is cut; a bare name passes unchanged.
    if (Has(t, "http://")) {
        DropThrough(t, {u"com/"});
        CutAt(t, {u"/"});
    }
    // The first argument is ignored: PrepareAsTyped() has it to fit the signature the site table
    // calls, so -1 has no effect.
    SiteStep step = PrepareAsTyped(-1, t);
    step.ownerDir = t;
    return step;
}

SiteStep PrepareZol(int, const QString &text)
{
    QString t = text;
    if (Has(t, "http://")) {
        DropThrough(t, {u"cn/"});
        CutAt(t, {u"/"});
    }
    return PrepareAsTyped(-1, t);
}

SiteStep PreparePchome(int, const QString &text)
{
    QString t = text;
    DropThrough(t, {u"com.tw/"});
    CutAt(t, {u"/", u"&", u"*", u"?"});
    SiteStep step = PrepareAsTyped(-1, t);
    step.ownerDir = t;
    return step;
}

SiteStep PrepareBabytree(int, const QString &text)
{
    // The site table tries the second kind of album list when this finds nothing.
    QString t = text;
    DropThrough(t, {u"om/"});
    CutAt(t, {u"&", u"/"});
    SiteStep step = PrepareAsTyped(-1, t);
    step.subType = 0;
    return step;
}

SiteStep PrepareJd(int, const QString &text)
{
    // Any other address yields a step with only a message, leaving the text unset.
    if (!Has(text, Host::kJdItem)) {
        SiteStep step;
        step.message = Deciphered(StoredText::JdAddress);
        return step;
    }
    return PrepareAsTyped(-1, text);
}

SiteStep PrepareInstagram(int, const QString &text)
{
    QString t = text;
    DropThrough(t, {u"com/"});
    CutAt(t, {u"/", u"?", u"#"});
    return PrepareAsTyped(-1, t);
}

SiteStep PrepareHuaban(int, const QString &text)
{
    if (!Has(text, "/boards/")) {
        SiteStep step;
        // The stored text marks its line breaks with '^', turned into real ones here.
        step.message = Deciphered(StoredText::HuabanBoard).replace(u'^', u'\n');
        return step;
    }
    return PrepareAsTyped(-1, text);
}

SiteStep PrepareAsTyped(int, const QString &text)
{
    SiteStep step;
    step.text = text;
    return step;
}

// Completes the step in place and must get the page fetched from its lookupUrl. With no lookup
// set, the step stays as it was.
void CompleteLookup(SiteStep &step, const QString &page)
{
    QString text = page;
    switch (step.lookup) {
    case PageLookup::TiebaPost: {
        const QString forum = CutBetween(text, u"?kw=", u"\"");
        // Both values go into one arg() call because it substitutes in a single pass. With chained
        // calls, a percent-encoded forum name containing "%20" could be taken for a placeholder.
        // Forum "zq" and post 123 give "kw=zq&fp=1&tid=123".
        step.text = Address(Host::kTieba, QStringLiteral("/photo/p?kw=%1&fp=1&tid=%2")
                                              .arg(forum, step.listParam1.value_or(QString())));
        break;
    }
    case PageLookup::BaiduUser:
        step.text = BaiduUserOfText(CutBetween(text, u"/profile/", u"\""));
        break;
    case PageLookup::RenrenUser: {
        // Two page layouts are tried in turn. If both give nothing, the text becomes empty and the
        // name typed by the user is gone from it.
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
