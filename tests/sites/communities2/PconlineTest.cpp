// PConline end to end: the album list page by page from the three forms of
// address, the owner from the page title or the address, and an album's
// photos numbered after it; a hostile album among them.

#include "CommunityRuns.h"

namespace {

constexpr char kSite[] = "pconline";
const QString kHost = QStringLiteral("my.pconline.com.cn");

class Pconline : public CommunitySite
{
protected:
    void SetUp() override { Use(kSite); }

    QStringList ListPages() const
    {
        QStringList paths;
        for (const QString &path : PathsTo(kHost)) {
            if (path.contains(QLatin1String("/myphoto")))
                paths << path;
        }
        return paths;
    }
};

struct ListCase {
    const char *input;
    const char *owner;
    QStringList names;
    QStringList pages;
};

class PconlineLists : public Pconline, public ::testing::WithParamInterface<ListCase>
{
};

void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.input;
}

const QStringList kPages4242 = {QStringLiteral("/4242/myphoto_p1_n15.html"), QStringLiteral("/4242/myphoto_p2_n15.html")};

} // namespace

TEST_P(PconlineLists, ListsEveryPageOfTheUsersAlbums)
{
    const ListCase &c = GetParam();
    const CliRun run = List(kSite, QString::fromUtf8(c.input));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(AlbumNames(run).mid(0, c.names.size()), c.names);
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QString::fromUtf8(c.owner));
    EXPECT_EQ(ListPages(), c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Pconline, PconlineLists,
    ::testing::Values(
        // The user's space; the title names the owner.
        ListCase{"http://my.pconline.com.cn/4242/", "阿明/", {QStringLiteral("Trip"), QStringLiteral("家里")}, kPages4242},
        // A later page of the list starts the list again at page 1.
        ListCase{"http://my.pconline.com.cn/4242/myphoto_p2_n15.html", "阿明/",
                 {QStringLiteral("Trip"), QStringLiteral("家里")}, kPages4242},
        // The album page's address; a title without the owner leaves the user.
        ListCase{"http://my.pconline.com.cn/4243/myphoto.html", "4243/", {QStringLiteral("Cars")},
                 {QStringLiteral("/4243/myphoto_p1_n15.html")}}));

// Trip's twelve photos become Trip (1) ... Trip (12), full size, and nothing
// after the article frame is read. The hostile album's name is cleaned and
// only its web address lands, below the save folder.
TEST_F(Pconline, DownloadsAnAlbumsPhotosNumberedAfterIt)
{
    const CliRun run = Download(kSite, QStringLiteral("http://my.pconline.com.cn/4242/"), QStringLiteral("1,3"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(AlbumRows(run).first(),
              QStringLiteral("Trip|-1|http://my.pconline.com.cn/photo/list_555.html|http://img.pconline.com.cn/images/cover555.jpg"));
    const QString hostile = Album(run, 2).value(QLatin1String("name")).toString();
    EXPECT_FALSE(hostile.contains(u'/') || hostile.contains(u'\\') || hostile.startsWith(u'.')) << hostile.toStdString();

    QStringList urls;
    QStringList files;
    for (int i = 1; i <= 12; ++i) {
        urls << QStringLiteral("http://img0.pconline.com.cn/pconline/555/%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        files << QStringLiteral("阿明/Trip/Trip (%1).jpg").arg(i);
    }
    urls << QStringLiteral("http://img0.pconline.com.cn/pconline/557/ok.jpg");
    EXPECT_EQ(PhotoUrls(run), urls);
    EXPECT_EQ(PhotoFiles(run).mid(0, 12), files);
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 13);
    EXPECT_EQ(StrayFiles(), QStringList());
}
