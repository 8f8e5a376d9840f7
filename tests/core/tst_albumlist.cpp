// The album record, the album list's cleaning and de-duplication, the
// catalogue and the core's add-and-show.

#include "core/AlbumList.h"
#include "core/Messages.h"
#include "core/SoftData.h"
#include "core/SiteTable.h"
#include "core/VantrelCore.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Only the name is set. The other fields keep the record's own defaults, so a test that depends on
// one has to set it itself.
ST_PERLISTRECORD Named(const QString &name)
{
    ST_PERLISTRECORD r;
    r.strName = name;
    return r;
}

// Each call starts with a new list, so counters from one case cannot leak into the next. Records
// go in one at a time and are read back through a snapshot, which makes the order of the input
// part of the test: a name is compared with those added before it.
QStringList NamesAfterAdding(const QStringList &names)
{
    CPerList list;
    for (const QString &name : names)
        list.AddPerListRecord(Named(name));
    QStringList result;
    for (const ST_PERLISTRECORD &r : list.Snapshot())
        result << r.strName;
    return result;
}

} // namespace

TEST(AlbumList, DuplicateNamesGetCounters)
{
    // A counter is raised until the name is free. In the second case the last "N" finds both "N"
    // and "N (1)" taken and becomes "N (2)". In the fourth, "a" and "b" count separately.
    struct Case {
        QStringList in;
        QStringList out;
    } cases[] = {
        {{"N", "N", "N"}, {"N", "N (1)", "N (2)"}},
        // An album named "N (1)" that arrives first keeps its name.
        {{"N", "N (1)", "N"}, {"N", "N (1)", "N (2)"}},
        // Case differences are different names.
        {{"Trip", "trip", "TRIP"}, {"Trip", "trip", "TRIP"}},
        {{"a", "b", "a", "b", "a"}, {"a", "b", "a (1)", "b (1)", "a (2)"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NamesAfterAdding(c.in), c.out) << c.in.join(u',').toStdString();
}

// The grid shows 80 characters and the shown name is the album's folder:
// names are made unique after that cut, never before it, and the cut never
// leaves half a character.
TEST(AlbumList, NamesAreCutToEightyThenMadeUnique)
{
    // The counter has to fit inside the 80 as well. " (1)" takes 4 characters, so only 76 of the
    // 80 x are kept in front of it.
    const QString x80(80, u'x');
    // One emoji, but two QChars. After 79 letters a cut at 80 would fall between them, so the
    // whole pair goes and 79 remain. After 75 letters the pair and "tai" fill exactly 80; the
    // second such name has room for 76 before its counter, which would again split the pair, so it
    // ends as 75 letters and " (1)".
    const QString emoji = QStringLiteral("\U0001F600");
    struct Case {
        const char *what;
        QStringList in;
        QStringList out;
    } cases[] = {
        {"the same first 80", {x80 + "A", x80 + "B", x80 + "C"},
         {x80, QString(76, u'x') + " (1)", QString(76, u'x') + " (2)"}},
        {"a long name after a short one", {"N", "N"}, {"N", "N (1)"}},
        {"a pair on the cut", {QString(79, u'a') + emoji + "b"}, {QString(79, u'a')}},
        {"a pair before the counter", {QString(75, u'a') + emoji + "tail", QString(75, u'a') + emoji + "tail2"},
         {QString(75, u'a') + emoji + "tai", QString(75, u'a') + " (1)"}},
    };
    for (const Case &c : cases) {
        const QStringList names = NamesAfterAdding(c.in);
        EXPECT_EQ(names, c.out) << c.what;
        // An upper bound rather than an exact length, since dropping a whole pair can leave a name
        // one short of 80.
        for (const QString &name : names)
            EXPECT_LE(name.size(), 80) << c.what;
    }
}

TEST(AlbumList, RecordIsCopiedAndStamped)
{
    CPerList list;
    ST_PERLISTRECORD r = Named(QStringLiteral("x"));
    r.strUrl = QStringLiteral("u");
    r.nPicCount = 7;
    r.nFlags = ALBUM_PRIVATE;
    r.nExtra1 = 3;
    // This index and the image index below are deliberately wrong: the list must replace them with
    // its own values and copy the other fields as they are.
    r.nListIndex = 99;
    r.nImageIndex = 5;
    // The result is the count after adding, which is one more than the new record's index. The
    // download fixture relies on this when it subtracts 1 to get a position.
    EXPECT_EQ(list.AddPerListRecord(r), 1);
    EXPECT_EQ(list.AddPerListRecord(r), 2);
    const ST_PERLISTRECORD second = list.At(1);
    EXPECT_EQ(second.strUrl, QStringLiteral("u"));
    EXPECT_EQ(second.nPicCount, 7);
    EXPECT_EQ(second.nFlags, ALBUM_PRIVATE);
    EXPECT_EQ(second.nExtra1, 3);
    EXPECT_EQ(second.nListIndex, 1);
    EXPECT_EQ(second.nImageIndex, -1);
    list.ClearPerList();
    EXPECT_EQ(list.Count(), 0);
    // Reading past the end gives a record with an empty name instead of failing.
    EXPECT_EQ(list.At(0).strName, QString());
}

TEST(AlbumList, EmptyOrUnusableNameBecomesTimeStamp)
{
    // Only the shape, fourteen digits and nothing else, is checked, because the value depends on
    // the clock.
    const QRegularExpression stamp(QStringLiteral("^\\d{14}$"));
    // The 1000 letters are not cut to 80 like the long names above; a name of that length is
    // replaced altogether, just like an empty or blank one.
    for (const QString &name : {QString(), QStringLiteral("   "), QString(1000, u'a')}) {
        CPerList list;
        list.AddPerListRecord(Named(name));
        EXPECT_TRUE(stamp.match(list.At(0).strName).hasMatch()) << list.At(0).strName.toStdString();
    }
}

TEST(AlbumRecord, CountAndNotesTexts)
{
    // A count of -1 stands for "not known". Others are padded on the left to four places, so 7
    // gets three spaces, while a longer number is shown in full.
    EXPECT_EQ(CountText(-1), QStringLiteral("未知"));
    EXPECT_EQ(CountText(7), QStringLiteral("   7"));
    EXPECT_EQ(CountText(12345), QStringLiteral("12345"));
    // Only one text is shown, chosen in a fixed order: the number flag first, then encrypted,
    // private and friends. With the number flag set, the remaining bits are printed as eight
    // digits without the flag itself. A bit that has no text gives an empty note.
    struct {
        quint32 flags;
        const char *notes;
    } cases[] = {
        {0, ""},
        {ALBUM_NUMBER | 7, "00000007"},
        {ALBUM_ENCRYPTED | ALBUM_PRIVATE | ALBUM_FRIENDS, "加密相册"},
        {ALBUM_PRIVATE | ALBUM_FRIENDS, "私密相册"},
        {ALBUM_FRIENDS, "好友可见"},
        {0x8, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NotesText(c.flags), QString::fromUtf8(c.notes)) << c.flags;
}

TEST(Catalogue, ReadersBySiteAndSubType)
{
    // A sub type of -1 still finds a row: for site 1 the same one as sub type 2, for site 2 a
    // different one from sub type 1. Site 7 accepts even 42, whereas 3 with 5 below finds nothing,
    // so how strictly the sub type is matched depends on the site.
    struct {
        int type, sub;
        const char *album, *photo;
    } cases[] = {
        {0, 0, "GetQzoneAlbumsV2", "GetQzonePhotos"},
        {0, 2, "GetTencentWeiboAlbums", "GetTencentWeiboPhotos"},
        {1, 2, "GetTiebaPostAlbum", "GetTiebaPostPhotos"},
        {1, -1, "GetTiebaPostAlbum", "GetTiebaPostPhotos"},
        {2, -1, "GetNeteaseAlbums", "GetNeteaseAlbumPhotos"},
        {2, 1, "GetNeteasePpAlbums", "GetNeteasePpPhotos"},
        {3, 10, "GetRenrenZhanAlbums", "GetRenrenZhanPhotos"},
        {11, -1, "GetTaobaoItems", "GetTaobaoItemPhotos"},
        {11, 2, "Get1688Offers", "Get1688OfferPhotos"},
        {19, -1, "GetNeteasePpAllAlbums", "GetNeteasePpPhotos"},
        {7, 42, "GetYupooAlbums", "GetYupooPhotos"},
    };
    for (const auto &c : cases) {
        const SiteRow *row = FindSiteRow(c.type, c.sub);
        // An assertion, not an expectation, because the row is dereferenced right after it.
        ASSERT_NE(row, nullptr) << c.type << "/" << c.sub;
        EXPECT_STREQ(row->albums.name, c.album);
        EXPECT_STREQ(row->photos.name, c.photo);
    }
    EXPECT_EQ(FindSiteRow(20, 0), nullptr);
    EXPECT_EQ(FindSiteRow(-1, 0), nullptr);
    EXPECT_EQ(FindSiteRow(3, 5), nullptr);
}

TEST(Catalogue, SiteNames)
{
    EXPECT_EQ(SiteTypeFromName(u"qzone"), 0);
    // A name made of digits wins over a number: "56" and "51" are sites 5 and 8. Only a text that
    // is no site's name is read as a type number, as "19" is, and then it must be in range, so
    // "20" gives -1.
    EXPECT_EQ(SiteTypeFromName(u"56"), 5);
    EXPECT_EQ(SiteTypeFromName(u"51"), 8);
    EXPECT_EQ(SiteTypeFromName(u"19"), 19);
    EXPECT_EQ(SiteTypeFromName(u"NeteasePP"), 19);
    EXPECT_EQ(SiteTypeFromName(u"20"), -1);
    EXPECT_EQ(SiteTypeFromName(u"flickr"), -1);
    // A site type added without a text for the selection box fails here.
    for (int type = 0; type < kSiteTypeCount; ++type)
        EXPECT_FALSE(SiteComboText(type).isEmpty());
}

TEST(Core, AddAndShowCutsLongNamesAndWaitsForReady)
{
    // Declared before the core, so it is destroyed after it and the folder outlives the core's use
    // of it.
    QTemporaryDir dir;
    auto ui = std::make_shared<ScriptedUi>();
    auto core = CVantrelCore::Create(ui, dir.path());

    core->AddPerListRecordAndShow(Named(QStringLiteral("early")));
    EXPECT_EQ(core->m_vecPerList.Count(), 0); // not ready yet

    core->m_bReady = 1;
    // One character over the limit and, below, exactly on it: the first loses its last letter and
    // the second stays whole.
    core->AddPerListRecordAndShow(Named(QString(81, u'n')));
    core->AddPerListRecordAndShow(Named(QString(80, u'm')));
    ASSERT_EQ(core->m_vecPerList.Count(), 2);
    EXPECT_EQ(core->m_vecPerList.At(0).strName, QString(80, u'n'));
    EXPECT_EQ(core->m_vecPerList.At(1).strName, QString(80, u'm'));
    ASSERT_EQ(ui->ShownAlbums().size(), 2);
    // The front end must receive the cut name too, not the one passed in, or the grid and the list
    // would differ.
    EXPECT_EQ(ui->ShownAlbums().at(0).strName.size(), 80);
}

// Settings the program had to repair, or cannot keep, are told to the user:
// a repair each time it happens, an unwritable folder once.
TEST(Core, RepairedOrUnsavedSettingsAreTold)
{
    // Returns the front end together with the core, so both stay alive while the messages are
    // read.
    const auto load = [](const QString &dir) {
        auto ui = std::make_shared<ScriptedUi>();
        auto core = CVantrelCore::Create(ui, dir);
        core->LoadSettings();
        return std::make_pair(ui, core);
    };
    QTemporaryDir fresh;
    // A folder without settings is a normal first start and not a repair, so neither this load nor
    // the next one says anything.
    EXPECT_TRUE(load(fresh.path()).first->Messages().isEmpty());
    EXPECT_TRUE(load(fresh.path()).first->Messages().isEmpty());

    QTemporaryDir cut;
    {
        QFile file(QDir(cut.path()).filePath(QStringLiteral("soft.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Any size other than the expected one counts as damage, and the message reports the size
        // found, here 100 bytes.
        file.write(QByteArray(100, '\0'));
    }
    EXPECT_EQ(load(cut.path()).first->Messages(), QStringList{QString::asprintf(Text::kSoftDataWrongSize, 100LL)});
    EXPECT_TRUE(load(cut.path()).first->Messages().isEmpty()); // repaired on disk

    QTemporaryDir garbage;
    {
        // Saving does not refuse out-of-range values; they are found at the next load. Two slots
        // are spoilt, and one message gives their number instead of one message per slot.
        SoftData data = LoadSoftData(garbage.path());
        data.SetDownSet(2, {500, 100, 5, 30});
        data.SetDownSet(9, {0, 0, 99, 30});
        ASSERT_TRUE(SaveSoftData(garbage.path(), data));
    }
    EXPECT_EQ(load(garbage.path()).first->Messages(), QStringList{QString::asprintf(Text::kSoftDataSlotsReset, 2)});

    // A folder where soft.dat cannot be written: one warning, however many saves fail.
    QTemporaryDir blocked;
    // A directory that already has the file's name makes every attempt to write the file fail.
    ASSERT_TRUE(QDir(blocked.path()).mkdir(QStringLiteral("soft.dat")));
    const auto [ui, core] = load(blocked.path());
    core->ModifySoftData([](SoftData &data) { data.ToggleOption(0, OPT_FIX_ORDER); });
    core->AddHistory(History::Input, QStringLiteral("12345"));
    // Also guards the call to first() below, which needs a non-empty list.
    ASSERT_EQ(ui->Messages().size(), 1);
    EXPECT_TRUE(ui->Messages().first().startsWith(QStringLiteral("无法写入设置文件夹"))) << ui->Messages().first().toStdString();
}
