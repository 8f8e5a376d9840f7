// The driver's site steps: how every site type's input is cut down, which
// reader and sub-type it leads to, and what is set for the photo side.

#include "core/Messages.h"
#include "core/SiteTable.h"
#include "core/StoredTexts.h"

#include <QStringList>

#include "DriverTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Feeds addresses to PrepareSiteStep and compares what comes back with fixed text. For the big
// case table, Describe turns a step and the site table row it leads to into one line, so the
// cutting of the input and the table's data are checked together. A second test covers steps that
// first need a web page: PrepareSiteStep comes first, then CompleteLookup gets the page as a
// string and changes the same step in place. The remaining tests call two small helpers and give
// every site type hostile-looking input.
QString EmptyMessageName(const char *text)
{
    const struct {
        const char *text;
        const char *name;
    } names[] = {
        {Text::kQzoneEmpty, "qzone"},       {Text::kTencentWeiboEmpty, "tweibo"},
        {Text::kQqGroupEmpty, "group"},     {Text::kRenrenZhanEmpty, "zhan"},
        {Text::kSinaEmpty, "sina"},         {Text::kYupooEmpty, "yupoo"},
        {Text::kTaobaoEmpty, "taobao"},     {Text::kHupuEmpty, "hupu"},
    };
    for (const auto &entry : names) {
        // This compares pointers, not characters: a message is recognised only when the row holds
        // the very constant listed above. Another array with the same wording falls through to the
        // question mark.
        if (entry.text == text)
            return QLatin1String(entry.name);
    }
    // No expected line contains "empty=?", so a row in the case table with an unlisted message
    // fails its case until the message gets a name here.
    return QStringLiteral("?");
}

// A step in one line: "Reader(text) sub=N owner=... p1=... fetch=... empty=... auto=...".
// The reader, its fall-back, the empty-list message and the automatic
// download come from the site table's row the step leads to.
QString Describe(int type, int startSub, const SiteStep &s)
{
    QStringList parts;
    // A message stands alone: the reader, sub-type and all other fields of such a step are left
    // out of the line and so are not compared.
    if (s.message) {
        // Two stored messages are shown as short tags, which keeps their wording out of the case
        // table. The Huaban one is compared after each '^' has become a line break, so the step
        // must carry the message in that form. Any other message appears in full.
        const QString &m = *s.message;
        parts << QStringLiteral("message=")
                + (m == Deciphered(StoredText::JdAddress)          ? QStringLiteral("<jd>")
                       : m == Deciphered(StoredText::HuabanBoard).replace(u'^', u'\n') ? QStringLiteral("<huaban>")
                                                                   : m);
        return parts.join(u' ');
    }
    // A sub-type set by the step wins over the one the list started with. The Weibo address typed
    // on the group entry starts with 1, but its step says 2, so row 2 is described. A Yupoo step
    // sets none and is looked up with -1.
    const SiteRow *row = FindSiteRow(type, s.subType.value_or(startSub));
    // The null string returned here equals an empty one in Qt, which is how the cases expecting ""
    // pass, such as sub-type 7 of site 0 or site type 20.
    if (!row)
        return {};
    parts << QLatin1String(row->albums.name) + u'(' + s.text + u')';
    // Printed only when the step itself chose the sub-type. A line without "sub=" therefore also
    // states that the starting value was left alone.
    if (s.subType)
        parts << QStringLiteral("sub=%1").arg(*s.subType);
    // This fall-back is a second reader within the same row, so the sub-type stays: Qzone shows
    // "then=GetQzoneAlbumsV3" with no number.
    if (row->albumsFallback.run)
        parts << QStringLiteral("then=") + QLatin1String(row->albumsFallback.name);
    // This fall-back moves to another row of the same site type, and the number after the slash is
    // that row's sub-type: Babytree gives "then=GetBabytreeAlbums2/1". The sub-type must name an
    // existing row, because the result is dereferenced at once.
    if (row->fallbackSubType != kNoSubType) {
        parts << QStringLiteral("then=") + QLatin1String(FindSiteRow(type, row->fallbackSubType)->albums.name)
                + QStringLiteral("/%1").arg(row->fallbackSubType);
    }
    // The test is for presence, not content: an owner that is set but empty would still print
    // "owner=" and differ from one that was never set. The two list parameters below work the same
    // way.
    if (s.ownerDir)
        parts << QStringLiteral("owner=") + *s.ownerDir;
    if (s.listParam1)
        parts << QStringLiteral("p1=") + *s.listParam1;
    if (s.listParam2)
        parts << QStringLiteral("p2=") + *s.listParam2;
    // Without a default label, a compiler that warns about switches can point out a new
    // AfterReader value that has no tag here.
    switch (s.after) {
    case AfterReader::None: break;
    case AfterReader::OwnerIsText: parts << QStringLiteral("after=owner"); break;
    case AfterReader::OwnerIsForum: parts << QStringLiteral("after=forum"); break;
    case AfterReader::TiebaPostForum: parts << QStringLiteral("after=postforum"); break;
    }
    if (s.lookup != PageLookup::None)
        parts << QStringLiteral("fetch=") + s.lookupUrl;
    if (row->emptyMessage)
        parts << QStringLiteral("empty=") + EmptyMessageName(row->emptyMessage);
    // Only these two settings leave a mark; a line without "auto=" means the row has neither of
    // them.
    if (row->autoDownload == AutoDownload::WhenOne)
        parts << QStringLiteral("auto=one");
    else if (row->autoDownload == AutoDownload::Always)
        parts << QStringLiteral("auto=always");
    // The order of the parts above is part of the comparison, so moving one of them breaks the
    // expected lines that contain it.
    return parts.join(u' ');
}

// One typed address and the line Describe must give for it.
struct StepCase {
    // May lie outside the catalogue: 20 and -1 are used to show that no row is found.
    int type;
    int sub; // the QQ sub-combo (site type 0 only)
    const char *input;
    // Compared in full with the output of Describe; an empty string means that the step leads to
    // no row and carries no message.
    const char *expected;
};

// Cases are independent, so their order is free. What an expected line leaves out counts as much
// as what it holds: a missing "p1=" or "fetch=" says that the step sets no such value. A new case
// has to list its parts in the order Describe adds them.
const StepCase kCases[] = {
    // 0: Qzone reduces a home page to the number; anything else is refused.
    {0, 0, "123456", "GetQzoneAlbumsV2(123456) sub=0 then=GetQzoneAlbumsV3 after=owner empty=qzone"},
    {0, 0, "http://user.qzone.qq.com/123456/infocenter?via=toolbar",
     "GetQzoneAlbumsV2(123456) sub=0 then=GetQzoneAlbumsV3 after=owner empty=qzone"},
    {0, 0, "http://user.qzone.qq.com/123456#!app=4",
     "GetQzoneAlbumsV2(123456) sub=0 then=GetQzoneAlbumsV3 after=owner empty=qzone"},
    {0, 0, "http://user.qzone.qq.com/123456abc", "message=请直接输入QQ号进行下载"},
    {0, 0, "someone", "message=请直接输入QQ号进行下载"},
    {0, 0, "http://user.qzone.qq.com/", "message=请直接输入QQ号进行下载"},
    // A Tencent Weibo home page is still a Qzone input on the Qzone entry.
    {0, 0, "http://t.qq.com/someone", "message=请直接输入QQ号进行下载"},
    {0, 1, "http://qun.qq.com/air/#!/24680/album", "GetQqGroupAlbums(24680) sub=1 owner=24680 empty=group"},
    {0, 1, "24680", "GetQqGroupAlbums(24680) sub=1 owner=24680 empty=group"},
    // ... and takes the Weibo branch from the group entry.
    {0, 1, "http://t.qq.com/someone?pgv_ref=x",
     "GetTencentWeiboAlbums(someone) sub=2 owner=someone p2=someone empty=tweibo"},
    {0, 2, "http://p.t.qq.com/photo/someone/", "GetTencentWeiboAlbums(someone) sub=2 owner=someone p2=someone empty=tweibo"},
    {0, 2, "someone", "GetTencentWeiboAlbums(someone) sub=2 owner=someone p2=someone empty=tweibo"},
    {0, 7, "123456", ""},

    // 1: Baidu albums, Tieba forums, one Tieba album or post.
    {1, -1, "http://tieba.baidu.com/p/3123456789?pn=2",
     "GetTiebaPostAlbum(http://tieba.baidu.com/p/3123456789?pn=2) sub=2 p1=3123456789 after=postforum "
     "fetch=http://tieba.baidu.com/p/3123456789?pn=2 auto=one"},
    {1, -1, "http://tieba.baidu.com/photo/p?kw=%C3%C0%C5%AE&tid=77",
     "GetTiebaPostAlbum(http://tieba.baidu.com/photo/p?kw=%C3%C0%C5%AE&tid=77) sub=2 after=postforum auto=one"},
    {1, -1, "http://tieba.baidu.com/f?kw=%C3%C0%C5%AE&ie=utf-8",
     "GetTiebaAlbums(%C3%C0%C5%AE) sub=1 p1=%C3%C0%C5%AE after=forum"},
    {1, -1, "http://xiangce.baidu.com/u/someone/album?x=1", "GetBaiduAlbums(someone) sub=0"},
    {1, -1, "http://hi.baidu.com/someone", "GetBaiduAlbums(http://hi.baidu.com/someone) sub=0 fetch=http://hi.baidu.com/someone"},

    // 2: NetEase; the photo community by its host family.
    {2, -1, "http://pp.163.com/someone/pp/1.html", "GetNeteasePpAlbums(http://pp.163.com/someone/pp/1.html) sub=1"},
    {2, -1, "http://photo.163.com/someone/", "GetNeteaseAlbums(http://photo.163.com/someone/)"},

    // 3: Renren: one album, a zhan site, or a user by number or by page.
    {3, -1, "http://photo.renren.com/photo/1/album-456?frommyphoto",
     "GetRenrenAlbums(http://photo.renren.com/photo/1/album-456) sub=0"},
    {3, -1, "http://zhan.renren.com/somezhan", "GetRenrenZhanAlbums(http://zhan.renren.com/somezhan) sub=10 empty=zhan"},
    {3, -1, "http://www.renren.com/123456/profile", "GetRenrenAlbums(123456) sub=0"},
    {3, -1, "http://www.renren.com/profile.do?id=123456", "GetRenrenAlbums(123456) sub=0"},
    {3, -1, "http://page.renren.com/somepage?ref=x",
     "GetRenrenAlbums(somepage) sub=0 fetch=http://page.renren.com/somepage"},
    {3, -1, "http://www.renren.com/someone", "GetRenrenAlbums(someone) sub=0 fetch=http://www.renren.com/someone"},

    // 4: Sina blog articles, Weibo, Sina blog albums.
    {4, -1, "http://blog.sina.com.cn/s/articlelist_1234_0_1.html",
     "GetSinaArticleList(http://blog.sina.com.cn/s/articlelist_1234_0) sub=1 empty=sina"},
    {4, -1, "http://weibo.com/u/123", "GetWeiboAlbums(http://weibo.com/u/123) sub=2 empty=sina"},
    {4, -1, "http://blog.sina.com.cn/someone", "GetSinaBlogAlbums(http://blog.sina.com.cn/someone) sub=0 empty=sina"},

    // 5: 56 becomes the user's album index.
    {5, -1, "http://www.56.com/w12/album/?user=someone&x=1",
     "Get56Albums(http://photo.56.com/photo/album/index.php?user=someone&perPage=20) owner=someone"},

    // 6: poco albums; activity lists keep their own page parameter renamed.
    {6, -1, "http://my.poco.cn/album/album_list.htx&user_id=12345&p=2", "GetPocoAlbums(12345) sub=0"},
    {6, -1, "http://my.poco.cn/act/act_list.htx&user_id=12345&p=3",
     "GetPocoActivities(http://my.poco.cn/act/act_list.htx&user_id=12345&zqv=3) sub=1"},
    {6, -1, "http://my.poco.cn/id-12345.shtml",
     "GetPocoActivities(http://my.poco.cn/act/act_list.htx&user_id=12345&act_type_id=0) sub=1 p1=12345"},

    // 7: Yupoo's three address forms.
    {7, -1, "http://someone.v.yupoo.com/collections/",
     "GetYupooAlbums(http://v.yupoo.com/photos/someone/albums/) empty=yupoo"},
    {7, -1, "http://www.yupoo.com/photos/someone/albums/page2/",
     "GetYupooAlbums(http://www.yupoo.com/photos/someone/albums/) empty=yupoo"},
    {7, -1, "http://v.yupoo.com/photos/someone/albums", "GetYupooAlbums(http://v.yupoo.com/photos/someone/albums/) empty=yupoo"},
    {7, -1, "http://someone.yupoo.com/", "GetYupooAlbums(http://www.yupoo.com/photos/someone/albums/) empty=yupoo"},

    // 8, 9, 10: the user from the path.
    {8, -1, "http://photo.51.com/someone/album", "Get51Albums(someone) owner=someone"},
    {9, -1, "http://bbs.zol.com.cn/someone/x", "GetZolAlbums(someone)"},
    {10, -1, "http://photo.pchome.com.tw/someone/album?x", "GetPchomeAlbums(someone) owner=someone"},

    // 11: shops; their own paging and view parameters are renamed.
    {11, -1, "http://shop123.taobao.com/#list", "GetTaobaoItems(http://shop123.taobao.com/?search=y) empty=taobao auto=one"},
    {11, -1, "http://shop123.taobao.com/search.htm?pageNum=2&viewType=grid",
     "GetTaobaoItems(http://shop123.taobao.com/search.htm?Zqv1=2&Zqv2=grid) empty=taobao auto=one"},
    {11, -1, "http://shop123.taobao.com/category-99.htm",
     "GetTaobaoItems(http://shop123.taobao.com/category-99.htm?) empty=taobao auto=one"},
    {11, -1, "http://detail.tmall.com/item.htm?id=1", "GetTaobaoItems(http://detail.tmall.com/item.htm?id=1) empty=taobao auto=one"},
    {11, -1, "http://shop.1688.com/page/offerlist.htm?pageNum=3&showType=window",
     "Get1688Offers(http://shop.1688.com/page/offerlist.htm?Zqv1=3&Zqv2=window) sub=2 auto=one"},
    {11, -1, "http://detail.1688.com/offer/123.html#x", "Get1688Offers(http://detail.1688.com/offer/123.html) sub=2 auto=one"},
    {11, -1, "http://shop.1688.com/", "Get1688Offers(http://shop.1688.com/page/offerlist.htm?) sub=2 auto=one"},

    // 12: Moko posts.
    {12, -1, "http://www.moko.cc/someone/indexpage.html", "GetMokoPosts(http://www.moko.cc/post/someone/list.html)"},
    {12, -1, "http://www.moko.cc/post/123.html", "GetMokoPosts(http://www.moko.cc/post/123.html)"},

    // 13: Babytree, the second kind when the first finds nothing.
    {13, -1, "http://home.babytree.com/u12345/photo", "GetBabytreeAlbums(u12345) sub=0 then=GetBabytreeAlbums2/1"},

    // 14: PConline: the page number goes, whichever it was.
    {14, -1, "http://my.pconline.com.cn/photo/list_p12_n15.html",
     "GetPconlineAlbums(http://my.pconline.com.cn/photo/list_dk1stp_n15.html)"},
    {14, -1, "http://my.pconline.com.cn/12345/myphoto.html",
     "GetPconlineAlbums(http://my.pconline.com.cn/12345/myphoto_dk1stp_n15.html)"},
    {14, -1, "http://my.pconline.com.cn/12345/",
     "GetPconlineAlbums(http://my.pconline.com.cn/12345/myphoto_dk1stp_n15.html) p1=12345"},

    // 15..19
    {15, -1, "http://my.hupu.com/someone/photo", "GetHupuAlbums(http://my.hupu.com/someone/photo) empty=hupu"},
    {16, -1, "http://item.jd.com/100012.html", "GetJdItem(http://item.jd.com/100012.html) auto=one"},
    {16, -1, "http://www.jd.com/", "message=<jd>"},
    {17, -1, "http://instagram.com/someone/?hl=en", "GetInstagramUser(someone) auto=always"},
    {18, -1, "http://huaban.com/boards/123/", "GetHuabanBoard(http://huaban.com/boards/123/) auto=always"},
    {18, -1, "http://huaban.com/someone/", "message=<huaban>"},
    {19, -1, "http://pp.163.com/someone/", "GetNeteasePpAllAlbums(http://pp.163.com/someone/)"},

    // Outside the catalogue: nothing.
    {20, -1, "http://user.qzone.qq.com/1", ""},
    {-1, -1, "http://user.qzone.qq.com/1", ""},
};

} // namespace

TEST(SiteSteps, EverySiteTypeCutsItsInput)
{
    for (const StepCase &c : kCases) {
        // The driver starts a list with the QQ sub-combo's entry for site 0, else -1.
        const int startSub = c.type == 0 ? c.sub : -1;
        const SiteStep step = PrepareSiteStep(c.type, startSub, QString::fromUtf8(c.input));
        // Both sides go through UTF-8 because some expected messages are Chinese. A failed case
        // does not stop the loop, so the type and the input are added to tell the failures apart.
        EXPECT_EQ(Describe(c.type, startSub, step), QString::fromUtf8(c.expected)) << "type " << c.type << ": " << c.input;
    }
}

TEST(SiteSteps, PageLookupsCompleteTheStep)
{
    struct Case {
        const char *input;
        int type;
        // Stands in for the downloaded page, so nothing is fetched here.
        const char *page;
        // The step's text after the lookup, replacing the provisional one.
        const char *text;
    } cases[] = {
        // The post's forum, still URL-encoded, with the post number.
        {"http://tieba.baidu.com/p/3123?see_lz=1", 1, "<a href=\"/f?kw=%C3%C0%C5%AE%252\">x</a>",
         "http://tieba.baidu.com/photo/p?kw=%C3%C0%C5%AE%252&fp=1&tid=3123"},
        {"http://tieba.baidu.com/p/3123", 1, "no forum here", "http://tieba.baidu.com/photo/p?kw=&fp=1&tid=3123"},
        {"http://hi.baidu.com/someone", 1, "<a href=\"/profile/someone?x\">", "someone"},
        {"http://www.renren.com/someone", 3, "var x = { pid: '60012345', y: 1 }", "60012345"},
        {"http://www.renren.com/someone", 3, "<script>profile_owner = 60012345 ;</script>", "60012345"},
        {"http://www.renren.com/someone", 3, "nothing", ""},
    };
    for (const Case &c : cases) {
        SiteStep step = PrepareSiteStep(c.type, -1, QString::fromUtf8(c.input));
        // Each input must be one that asks for a page; otherwise the comparison below would say
        // nothing about completing a lookup.
        ASSERT_NE(step.lookup, PageLookup::None) << c.input;
        // The page's value replaces the text. For the post address the number 3123 comes from the
        // input and only "kw" from the page, copied without decoding, so "%252" stays as it is. A
        // page without a forum still gives an address with an empty "kw", while a Renren page
        // without a number empties the text instead of leaving "someone".
        CompleteLookup(step, QString::fromUtf8(c.page));
        EXPECT_EQ(step.text, QString::fromUtf8(c.text)) << c.input << " / " << c.page;
    }
}

TEST(SiteSteps, TiebaForumAndDigits)
{
    // The value of "kw" ends at the next '&', so the parameters behind it do not reach the forum
    // name.
    EXPECT_EQ(TiebaForumOfAddress(QStringLiteral("http://tieba.baidu.com/photo/p?kw=abc&fp=1&tid=3")),
              QStringLiteral("abc"));
    // Without a "kw" parameter the input comes back unchanged, not empty.
    EXPECT_EQ(TiebaForumOfAddress(QStringLiteral("no forum")), QStringLiteral("no forum"));
    for (const char *digits : {"0", "1234567890"})
        EXPECT_TRUE(IsDigitsOnly(QLatin1String(digits))) << digits;
    // The empty string must be refused although it contains no wrong character, and so must
    // full-width digits, which Unicode also classes as digits. These need fromUtf8: read as
    // Latin-1, their bytes would become other characters and the case would test something else.
    for (const char *other : {"", " 1", "12a", "１２", "-1"})
        EXPECT_FALSE(IsDigitsOnly(QString::fromUtf8(other))) << other;
}

// Inputs no user means: very long, control characters, another site's
// address. Every site type answers with a step (or a message), never a crash.
TEST(SiteSteps, BadInputStillGivesAStep)
{
    // The length is 7 + 10000 + 8 = 10015 characters, with the slashes and the "/p/" of a post
    // address only at the far end.
    const QString longInput = QStringLiteral("http://") + QString(10000, u'a') + QStringLiteral("/com/p/1");
    // The digits follow the tab on purpose: directly after a \x escape they would be read as part
    // of it, since such an escape takes every hex digit that follows.
    const QString controls = QStringLiteral("http://user.qzone.qq.com/\x01\x02\r\n\t12\x7f/");
    const QString wrongSite = QStringLiteral("http://www.example.org/a?b#c");
    for (int type = 0; type < kSiteTypeCount; ++type) {
        for (const QString &input : {longInput, controls, wrongSite}) {
            // Starts with sub-type 0 for every site type, whereas the case table above uses -1 for
            // all types but 0.
            const SiteStep step = PrepareSiteStep(type, 0, input);
            // A step must lead somewhere: either it has a message to show or its sub-type, or else
            // 0, finds a row with a reader.
            EXPECT_TRUE(step.message || FindSiteRow(type, step.subType.value_or(0))) << type;
            // Some steps build a longer address than was typed, as when PConline's user page gains
            // the 23 characters of "myphoto_dk1stp_n15.html". The margin of 100 allows for that,
            // yet a text that repeats the long input would exceed it.
            EXPECT_LE(step.text.size(), input.size() + 100) << type;
        }
    }
}
