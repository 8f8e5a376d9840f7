// The album-list driver in-process: the busy and finish states, the input
// checks, bad input for every site, the Qzone list with its history, and the
// stop requests of the list and of the photo list.

#include "DriverTestSupport.h"

#include "core/SiteTable.h"
#include "core/Controls.h"
#include "core/Messages.h"
#include "core/StoredTexts.h"
#include "core/VantrelCore.h"
#include "net/NetSession.h"

#include <gtest/gtest.h>

namespace {

QString Done(int count) { return QString::asprintf(Text::kListDone, count); }

class ListDriver : public ::testing::Test
{
protected:
    void SetUp() override { ResetQzoneSite(); }
};

// The front end as the driver leaves it after a finished list.
void ExpectIdle(const TestCore &t, int count)
{
    const ScriptedUi &ui = *t.ui;
    EXPECT_EQ(t.core->m_byGetListState, 0);
    EXPECT_EQ(ui.TextHistory(IDC_GET_LIST), QStringList({Msg(Text::kStopList), Msg(Text::kGetList)}));
    EXPECT_EQ(ui.TextHistory(IDC_STATUS1), QStringList({Msg(Text::kListBusy), Done(count)}));
    EXPECT_EQ(ui.Text(IDC_GRID_CAPTION), QString::asprintf(Text::kAlbumListCount, count));
    EXPECT_EQ(ui.IsEnabled(IDC_DOWNLOAD), count > 0);
    for (int control : {IDC_SITE, IDC_INPUT, IDC_THUMBNAILS, IDC_FIND, IDC_FILTER, IDC_EXPORT})
        EXPECT_TRUE(ui.IsEnabled(control)) << control;
    EXPECT_EQ(ui.RefreshCount(), 1);
}

} // namespace

TEST_F(ListDriver, EmptyInputNeverEntersTheBusyState)
{
    for (int site : {0, 5, 19}) {
        for (const char *input : {"", "   ", " \t \r\n "}) {
            TestCore t;
            ASSERT_TRUE(t.RunList(site, QLatin1String(input)));
            EXPECT_EQ(t.ui->Messages(), QStringList{Deciphered(StoredText::MissingAddress)}) << site;
            EXPECT_TRUE(t.ui->TextHistory(IDC_GET_LIST).isEmpty());
            EXPECT_EQ(t.ui->RefreshCount(), 0);
            EXPECT_EQ(t.core->m_byGetListState, 0);
        }
    }
}

TEST_F(ListDriver, OtherSitesNeedAnAddress)
{
    for (int site = 1; site < kSiteTypeCount; ++site) {
        TestCore t;
        ASSERT_TRUE(t.RunList(site, QStringLiteral("someone")));
        EXPECT_EQ(t.ui->Messages(), QStringList{Deciphered(StoredText::MissingAddress)}) << site;
        ExpectIdle(t, 0);
        EXPECT_TRUE(t.ui->HistoryEntries(IDC_INPUT).isEmpty());
    }
}

// Inputs no user means, for every site: the run ends with the site's
// message or an empty list, never a crash or a hang.
TEST_F(ListDriver, BadInputOnEverySiteEndsNormally)
{
    const QStringList inputs = {
        QStringLiteral("http://") + QString(10000, u'7') + QStringLiteral(".com/p/1"),
        QStringLiteral("http://user.qzone.qq.com/\x01\x02\r\n\t12\x7f/?kw=\x1b"),
        QStringLiteral("https://www.example.org/boards/com/p/?kw=x#y"),
    };
    for (int site = 0; site < kSiteTypeCount; ++site) {
        for (const QString &input : inputs) {
            TestCore t;
            ASSERT_TRUE(t.RunList(site, input)) << site;
            ExpectIdle(t, 0);
            EXPECT_LE(t.ui->Messages().size(), 3) << site;
        }
    }
}

TEST_F(ListDriver, QzoneListFinishesWithFoldersParametersAndHistory)
{
    Net::AddCookie({QStringLiteral("qq.com"), true, QStringLiteral("/"), false, false, 0,
                    QStringLiteral("skey"), QStringLiteral("@AbCdE1234")});
    TestCore t;
    const QString typed = QStringLiteral("  https://user.qzone.qq.com/10001/main  ");
    ASSERT_TRUE(t.RunList(0, typed));

    ExpectIdle(t, 5);
    EXPECT_TRUE(t.ui->Messages().isEmpty());
    EXPECT_EQ(t.core->m_nListSubType, 0);
    EXPECT_EQ(t.core->m_strOwnerDir.get(), QStringLiteral("10001/"));
    EXPECT_EQ(t.core->m_strSubDir.get(), QString());
    // The photo side reads the album-view host of the default route entry.
    EXPECT_EQ(t.core->m_strListParam2.get(), QStringLiteral("xanu.photo.qq.com"));
    EXPECT_EQ(t.core->m_strListParam1.get(), QStringLiteral("xanewp.plist.qq.com"));
    // The history keeps what was typed, trimmed.
    EXPECT_EQ(t.ui->HistoryEntries(IDC_INPUT), QStringList{typed.trimmed()});
    EXPECT_EQ(t.core->SoftDataSnapshot().HistoryEntry(History::Input, 0), typed.trimmed());

    // The same input again, in other letters' case, is not added twice.
    ASSERT_TRUE(t.RunList(0, typed.toUpper()));
    EXPECT_EQ(t.ui->HistoryEntries(IDC_INPUT), QStringList{typed.trimmed()});
    Net::ClearCookies();
}

namespace {

// Clicks a stop button from inside the front end, as a user would while the
// worker runs.
class StoppingUi : public ScriptedUi
{
public:
    CVantrelCore *stopList = nullptr;     // at the first album shown
    CVantrelCore *stopDownload = nullptr; // at the first photo listed

    void ShowAlbum(int position, const ST_PERLISTRECORD &record) override
    {
        ScriptedUi::ShowAlbum(position, record);
        if (stopList)
            stopList->OnGetListButton(); // "终止获取"
    }
    void SetText(int control, const QString &text) override
    {
        ScriptedUi::SetText(control, text);
        if (stopDownload && control == IDC_STATUS2 && text == QString::asprintf(Text::kPhotosListed, 1))
            stopDownload->OnDownloadButton(); // "终止下载"
    }
};

} // namespace

TEST_F(ListDriver, StopKeepsTheAlbumsFoundSoFar)
{
    auto ui = std::make_shared<StoppingUi>();
    TestCore t(ui);
    ui->stopList = t.core.get();
    ASSERT_TRUE(t.RunList(0, QStringLiteral("10001")));

    ExpectIdle(t, 1);
    EXPECT_EQ(t.core->m_vecPerList.At(0).strName, QStringLiteral("旅行"));
    // A stopped list is a normal, shorter list: the newer service is not asked.
    EXPECT_EQ(QzoneSite().CountRequests(QStringLiteral("*"), QStringLiteral("/fcgi-bin/fcg_list_album_v3")), 0);
    EXPECT_EQ(t.ui->HistoryEntries(IDC_INPUT), QStringList{QStringLiteral("10001")});
}

TEST_F(ListDriver, StopDuringThePhotoListEndsAfterThatPhoto)
{
    auto ui = std::make_shared<StoppingUi>();
    TestCore t(ui);
    ASSERT_TRUE(t.RunList(0, QStringLiteral("10001")));
    ASSERT_EQ(t.core->m_vecPerList.Count(), 5);
    ui->stopDownload = t.core.get();
    ui->SetSelection({0});
    t.core->OnDownloadButton();
    ASSERT_TRUE(t.core->WaitIdle(60000));

    QStringList listed;
    for (const QString &text : ui->TextHistory(IDC_STATUS2)) {
        if (text.startsWith(QString::asprintf(Text::kPhotosListed, 0).left(4)))
            listed << text;
    }
    EXPECT_EQ(listed, QStringList{QString::asprintf(Text::kPhotosListed, 1)});
    // Transfers start as photos are listed: of the stopped album at most the
    // photo listed before the stop is fetched.
    EXPECT_LE(QzoneSite().CountRequests(QStringLiteral("r1.photo.qq.com"), QStringLiteral("/psb")), 1);
    EXPECT_EQ(t.core->m_byDownState, 0);
}

// The pages the driver reads itself: a Tieba post names its forum; a post
// or user page that cannot be fetched ends the list, naming the failure.
TEST_F(ListDriver, DriverPageLookups)
{
    SimReply cut;
    cut.body = "<html>";
    cut.contentLength = 4000;
    cut.cutAfter = 3;
    SimReply post;
    post.body = QByteArrayLiteral("<a href=\"/f?kw=%C3%C0%C5%AE&fr=p\">");
    QzoneSite().AddRoute({QStringLiteral("tieba.baidu.com"), QStringLiteral("/p/404"), {}, {}, {cut}});
    QzoneSite().AddRoute({QStringLiteral("tieba.baidu.com"), QStringLiteral("/p/777"), {}, {}, {post}});
    QzoneSite().AddRoute({QStringLiteral("tieba.baidu.com"), QStringLiteral("/photo/p"), {}, {}, {cut}}); // the album reader finds nothing
    QzoneSite().AddRoute({QStringLiteral("www.renren.com"), QStringLiteral("/someone"), {}, {}, {cut}});

    {
        TestCore t;
        ASSERT_TRUE(t.RunList(1, QStringLiteral("https://tieba.baidu.com/p/404?pn=1")));
        // The page that failed is named, not only an empty list shown.
        ASSERT_EQ(t.ui->Messages().size(), 1);
        EXPECT_TRUE(t.ui->Messages().at(0).startsWith(QStringLiteral("无法连接 tieba.baidu.com："))) << t.ui->Messages().at(0).toStdString();
        ExpectIdle(t, 0);
        EXPECT_EQ(t.core->m_nListSubType, -1); // no reader ran
        EXPECT_EQ(t.core->m_strListParam1.get(), QStringLiteral("404"));
    }
    {
        TestCore t;
        ASSERT_TRUE(t.RunList(3, QStringLiteral("http://www.renren.com/someone")));
        ASSERT_EQ(t.ui->Messages().size(), 1);
        EXPECT_TRUE(t.ui->Messages().at(0).startsWith(QStringLiteral("无法连接 www.renren.com："))) << t.ui->Messages().at(0).toStdString();
        ExpectIdle(t, 0);
        EXPECT_EQ(t.core->m_nListSubType, -1);
    }
    {
        // The post becomes its forum's photo album; the forum, GBK-encoded in
        // the address, names the owner folder.
        TestCore t;
        ASSERT_TRUE(t.RunList(1, QStringLiteral("http://tieba.baidu.com/p/777")));
        ExpectIdle(t, 0);
        EXPECT_EQ(t.core->m_nListSubType, 2);
        EXPECT_EQ(t.core->m_strListParam1.get(), QStringLiteral("%C3%C0%C5%AE"));
        EXPECT_EQ(t.core->m_strOwnerDir.get(), QStringLiteral("美女/"));
        const QList<SimRequest> fetched = RequestsTo(QStringLiteral("tieba.baidu.com"), QStringLiteral("/p/777"));
        ASSERT_EQ(fetched.size(), 1);
        EXPECT_EQ(fetched.at(0).Header("Accept-Encoding"), "gzip, deflate");
    }
}

// A site that cannot be reached lists nothing: the site's own message stays,
// and a line after it names the host and why.
TEST_F(ListDriver, AnUnreachableSiteIsNamedAfterTheEmptyListMessage)
{
    Net::SetConnectTo({QStringLiteral("::127.0.0.1:1")}); // nothing listens there
    TestCore t;
    ASSERT_TRUE(t.RunList(0, QStringLiteral("10001")));
    ExpectIdle(t, 0);
    ASSERT_FALSE(t.ui->Messages().isEmpty());
    const QString last = t.ui->Messages().last();
    EXPECT_TRUE(last.startsWith(Msg(Text::kQzoneEmpty) + QStringLiteral("\n无法连接 "))) << last.toStdString();
    EXPECT_TRUE(last.endsWith(QStringLiteral(".qq.com：连接被拒绝"))) << last.toStdString();
}
