// `sorvane-cli sites` prints the site table: one entry per site type and
// sub-type, in table order, with the table's example, login need and the
// login page of the row's sub-type.

#include "cli/SiteList.h"
#include "core/Hosts.h"
#include "core/SiteTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Holds the JSON and text forms of the site list to the site table, and checks the login page
// lookup directly. TableRows flattens the table into pairs of site and row, and both list tests
// compare by position: JSON entry i, or text line i + 1, against pair i. A changed order therefore
// fails them as surely as a changed value. Expected values are read from the table at run time, so
// a new row needs no edit in the list tests.
struct TableRow {
    const SiteType *site;
    const SiteRow *row;
};

QList<TableRow> TableRows()
{
    // The pairs keep addresses of sites and rows, so the objects behind SiteTypes() must live on
    // after this function returns.
    QList<TableRow> rows;
    for (const SiteType &site : SiteTypes()) {
        for (const SiteRow &row : site.rows)
            rows.append({&site, &row});
    }
    return rows;
}

} // namespace

TEST(SiteList, JsonMatchesTheSiteTable)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(SiteListJson().toUtf8(), &parseError);
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << parseError.errorString().toStdString();
    const QJsonArray entries = doc.object().value(QLatin1String("sites")).toArray();
    const QList<TableRow> rows = TableRows();
    // Equal sizes are needed before pairing by index; an extra entry at the end would otherwise go
    // unseen.
    ASSERT_EQ(entries.size(), rows.size());

    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SiteType &site = *rows.at(i).site;
        const SiteRow &row = *rows.at(i).row;
        const QJsonObject entry = entries.at(i).toObject();
        SCOPED_TRACE(std::string(site.shortName) + " " + SubTypeText(row.subType).toStdString());
        // The default of -1 keeps a missing or non-numeric value from passing as site 0, which is
        // a real type.
        EXPECT_EQ(entry.value(QLatin1String("site")).toInt(-1), site.listType);
        EXPECT_EQ(entry.value(QLatin1String("name")).toString(), QString::fromUtf8(site.shortName));
        EXPECT_EQ(SiteTypeFromName(entry.value(QLatin1String("name")).toString()), site.listType);
        const QJsonValue sub = entry.value(QLatin1String("sub_type"));
        // The two special sub-types are written as text and the others as numbers. toString() on a
        // number gives an empty string, so the wrong JSON type fails here.
        if (row.subType == kAnySubType || row.subType == kElseSubType)
            EXPECT_EQ(sub.toString(), SubTypeText(row.subType));
        else
            EXPECT_EQ(sub.toInt(-1), row.subType);
        EXPECT_EQ(entry.value(QLatin1String("example")).toString(), QString::fromUtf8(row.example));
        const QString login = entry.value(QLatin1String("login")).toString();
        EXPECT_EQ(login, row.login == LoginNeed::No          ? QStringLiteral("no")
                         : row.login == LoginNeed::Sometimes ? QStringLiteral("sometimes")
                                                             : QStringLiteral("yes"));
        const LoginItem *item = LoginItemFor(site.listType, row.subType);
        const QJsonValue page = entry.value(QLatin1String("login_page"));
        // Without a login item the key must be present and null: a missing key reads as undefined,
        // for which isNull() is false.
        if (item)
            EXPECT_EQ(page.toString(), QString::fromUtf8(item->page));
        else
            EXPECT_TRUE(page.isNull());
        // The default is the opposite of the expected value, so a missing key fails for built and
        // unbuilt rows alike.
        EXPECT_EQ(entry.value(QLatin1String("built")).toBool(!row.built), row.built);
    }
}

TEST(SiteList, TextHasOneLinePerRow)
{
    const QStringList lines = SiteListText().split(u'\n', Qt::SkipEmptyParts);
    const QList<TableRow> rows = TableRows();
    ASSERT_EQ(lines.size(), rows.size() + 1); // under a header
    EXPECT_TRUE(lines.first().startsWith(QLatin1String("--site")));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Dropping empty parts swallows the padding between columns. The first two columns must
        // hold no spaces themselves.
        const QStringList columns = lines.at(i + 1).split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 2);
        EXPECT_EQ(columns.first(), QString::fromUtf8(rows.at(i).site->shortName));
        EXPECT_EQ(columns.at(1), SubTypeText(rows.at(i).row->subType));
        EXPECT_TRUE(lines.at(i + 1).contains(QString::fromUtf8(rows.at(i).row->example))) << i;
    }
}

// The QQ services log in on two pages: Tencent Weibo on its own, Qzone and
// QQ groups with the QQ login.
TEST(SiteList, LoginPageFollowsTheSubType)
{
    for (int sub : {0, 1, 2}) {
        ASSERT_NE(LoginItemFor(0, sub), nullptr) << sub;
        EXPECT_STREQ(LoginItemFor(0, sub)->page, sub == 2 ? LoginPage::kTencentWeibo : LoginPage::kQzone) << sub;
    }
    EXPECT_STREQ(LoginItemFor(4, 0)->page, LoginPage::kWeibo); // the blogs log in with the Weibo account
    EXPECT_EQ(LoginItemFor(6, 0), nullptr); // poco has no login
    EXPECT_EQ(LoginItemFor(-1, 0), nullptr);
}
