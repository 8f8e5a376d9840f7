// The site table: every row is complete and reachable, and everything that
// reads the table agrees with it.

#include "core/Recognition.h"
#include "core/SiteTable.h"
#include "core/SoftData.h"
#include "net/NetSession.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

// Checks the site table from both ends: its rows are walked directly, then the lookups by list
// type and sub-type, address, short name and option must lead back to the same entries. The
// printed table and the request pacing are checked against it as well. The tests only read the
// table, but the last one changes the shared pacing in Net::Gates() and has to put it back.
TEST(SiteTable, EveryRowIsComplete)
{
    // ASSERT, not EXPECT: the loop indexes SiteTypes() up to kSiteTypeCount, so a shorter table
    // has to end the test here.
    ASSERT_EQ(SiteTypes().size(), size_t(kSiteTypeCount));
    for (int type = 0; type < kSiteTypeCount; ++type) {
        const SiteType &site = SiteTypes()[type];
        EXPECT_EQ(site.listType, type);
        EXPECT_NE(site.prepare, nullptr) << type;
        EXPECT_FALSE(QString::fromUtf8(site.comboText).isEmpty()) << type;
        ASSERT_FALSE(site.rows.empty()) << type;
        for (const SiteRow &row : site.rows) {
            EXPECT_TRUE(row.albums.run && row.albums.name) << type << "/" << row.subType;
            EXPECT_TRUE(row.photos.run && row.photos.name) << type << "/" << row.subType;
            EXPECT_FALSE(QString::fromUtf8(row.example).isEmpty()) << type << "/" << row.subType;
            // A fallback is optional, but its run and name go together: both set or both empty.
            EXPECT_EQ(bool(row.albumsFallback.run), bool(row.albumsFallback.name));
            EXPECT_EQ(bool(row.photosFallback.run), bool(row.photosFallback.name));
            if (row.fallbackSubType != kNoSubType) {
                EXPECT_NE(FindSiteRow(type, row.fallbackSubType), nullptr) << type;
            }
            // A row is found again by its own sub-type.
            const int sub = row.subType == kAnySubType || row.subType == kElseSubType ? 12345 : row.subType;
            // Compares addresses, so a row hidden behind an earlier match fails even if the two
            // have equal contents. For the any and else rows 12345 is looked up, which has to fall
            // through to them.
            EXPECT_EQ(FindSiteRow(type, sub), &row) << type << "/" << row.subType;
        }
    }
    EXPECT_EQ(FindSiteType(-1), nullptr);
    EXPECT_EQ(FindSiteType(kSiteTypeCount), nullptr);
    EXPECT_EQ(FindSiteRow(3, 5), nullptr); // Renren has no sub-type 5
    EXPECT_EQ(FindSiteRow(2, -1), FindSiteRow(2, 0)); // the else row
}

TEST(SiteTable, DomainsRecogniseTheirOwnSite)
{
    for (const SiteType &site : SiteTypes()) {
        for (const char *domain : site.domains) {
            const QString address = QStringLiteral("http://www.") + QLatin1String(domain) + QStringLiteral("/x");
            EXPECT_EQ(SiteTypeOfAddress(address), site.listType) << domain;
            // The same {3, 1} goes in for every domain while the expected site changes, so the
            // answer has to come from the address.
            EXPECT_EQ(RecogniseAddress(address, {3, 1}).site, site.listType) << domain;
        }
        for (const SubTypeDomain &entry : site.subTypeDomains) {
            const QString address = QStringLiteral("http://") + QLatin1String(entry.domain) + QStringLiteral("/x");
            const SiteChoice choice = RecogniseAddress(address, {5, 0});
            EXPECT_EQ(choice.site, site.listType) << entry.domain;
            EXPECT_EQ(choice.qqSub, entry.subType) << entry.domain;
            // A recognised sub-type without a row would leave the address with no reader to run.
            EXPECT_NE(FindSiteRow(site.listType, entry.subType), nullptr) << entry.domain;
        }
    }
}

TEST(SiteTable, ShortNamesRoundTrip)
{
    QSet<QString> seen;
    for (const SiteType &site : SiteTypes()) {
        const QString name = QString::fromUtf8(site.shortName);
        EXPECT_FALSE(seen.contains(name)) << site.shortName;
        seen.insert(name);
        EXPECT_EQ(SiteTypeFromName(name), site.listType);
        // Lookup ignores letter case, so names that differ only in case clash here although the
        // set above accepts both: "ab" and "AB" both become "AB", which can give only one list
        // type.
        EXPECT_EQ(SiteTypeFromName(name.toUpper()), site.listType);
    }
}

TEST(SiteTable, OptionsAndLoginsComeFromTheRows)
{
    EXPECT_TRUE(OptionOffered(OPT_YUPOO_BIG, 7));
    EXPECT_FALSE(OptionOffered(OPT_YUPOO_BIG, 0));
    EXPECT_TRUE(OptionOffered(OPT_SHOP_DESC_ONLY, 11));
    EXPECT_FALSE(OptionOffered(OPT_SHOP_MAIN_ONLY, 16));
    EXPECT_TRUE(OptionOffered(OPT_FIX_ORDER, 13));

    const QList<LoginItem> logins = LoginItems();
    QSet<int> orders;
    for (const LoginItem &item : logins) {
        EXPECT_TRUE(QString::fromUtf8(item.page).startsWith(u"https://")) << item.page;
        orders.insert(item.menuOrder);
    }
    // The set drops duplicates, so equal sizes mean that no two logins share a menu position:
    // orders 0, 1, 1 would give 2 against 3.
    EXPECT_EQ(orders.size(), logins.size());
    // first() below must not be called on an empty list.
    ASSERT_FALSE(logins.isEmpty());
    EXPECT_EQ(logins.first().menuOrder, 0);
}

// docs/sites.md carries the table the program prints: it is regenerated
// whenever a row changes.
TEST(SiteTable, SiteListInTheDocsIsCurrent)
{
    QFile file(QStringLiteral(SORVANE_SOURCE_DIR "/docs/sites.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString docs = QString::fromUtf8(file.readAll());
    // An exact text match: spacing and line endings count too, as the file is opened without
    // QIODevice::Text.
    EXPECT_TRUE(docs.contains(SiteSupportTable()))
        << "docs/sites.md is out of date; its table is:\n" << SiteSupportTable().toStdString();
}

TEST(SiteTable, BanningSitesPaceTheirPageHostsOnly)
{
    // With no settings of their own, the sites get their default pacing.
    ApplySitePacing({});
    EXPECT_TRUE(Net::Gates().PacingOf(QStringLiteral("tieba.baidu.com")).IsOn());
    EXPECT_TRUE(Net::Gates().PacingOf(QStringLiteral("photo.weibo.com")).IsOn());
    for (const char *image : {"imgsrc.baidu.com", "scontent.cdninstagram.com", "user.qzone.qq.com"})
        EXPECT_FALSE(Net::Gates().PacingOf(QLatin1String(image)).IsOn()) << image;
    // A site's own setting, off included, replaces the default.
    ApplySitePacing({{1, Pacing{}}, {4, Pacing{1000, 2000}}});
    EXPECT_FALSE(Net::Gates().PacingOf(QStringLiteral("tieba.baidu.com")).IsOn());
    EXPECT_EQ(Net::Gates().PacingOf(QStringLiteral("photo.weibo.com")), (Pacing{1000, 2000}));
    // The gates outlast this test. The EXPECT checks above don't return on failure, so this line
    // is reached and the 1000 to 2000 pacing doesn't carry over into later tests in the same
    // process.
    Net::Gates().Reset();
}
