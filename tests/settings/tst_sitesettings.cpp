// A site's settings by name: every key round-trips through soft.dat, values
// the dialogs refuse leave the image as it was, the shop options exclude
// each other, and typed download parameters are checked with the stored ones.

#include "core/SiteSettings.h"
#include "core/SiteTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Scans the list that ReadSiteSettings returns and gives the value of the first entry with this
// key. A key that is not listed gives "<missing>" instead of an empty text, because an empty text
// is a valid value for a setting such as folder-suffix and would hide the gap.
QString ValueOf(const SoftData &data, int site, const QString &key)
{
    const QList<SiteSetting> settings = ReadSiteSettings(data, site);
    for (const SiteSetting &s : settings) {
        if (s.key == key)
            return s.value;
    }
    return QStringLiteral("<missing>");
}

// The second argument asks for the first-run defaults: 5 threads and 30 s in each slot, plus
// options such as fix-order in slots 7, 11 and 16. With false the checks on those defaults further
// down would fail.
SoftData Fresh()
{
    return SoftData::FromBytes(QByteArray(), true);
}

// Slot 11 starts with fix-order on, so "fix-order=off" below has something to change.
constexpr int kShop = 11;
constexpr int kYupoo = 7;

} // namespace

TEST(SiteSettings, EveryKeyRoundTripsThroughTheFile)
{
    // 45 characters exceed both the dialog's 38 and the 40-unit slot in the file, so a result of
    // exactly 38 shows that the dialog's cut was applied and not just the slot's.
    const QString longText(45, u'长');
    struct Case {
        const char *assignment;
        const char *key;
        QString shown; // as printed afterwards
    };
    // All of these go to one slot in a single call, so they have to be valid together: the minimum
    // of 20 must not exceed the maximum of 900.
    const Case cases[] = {
        {"threads=15", "threads", QStringLiteral("15")},
        {"timeout= 10 ", "timeout", QStringLiteral("10")}, // the dialog's reading: blanks around a number
        {"min-size=20", "min-size", QStringLiteral("20")},
        {"max-size=+900", "max-size", QStringLiteral("900")},
        {"name-source=address", "name-source", QStringLiteral("address")},
        {"prefix=?9_", "prefix", QStringLiteral("?9_")},
        {"suffix= end", "suffix", QStringLiteral(" end")}, // texts are kept as typed
        {"replace-from=a|b", "replace-from", QStringLiteral("a|b")},
        {"replace-to=x=y|z", "replace-to", QStringLiteral("x=y|z")}, // only the first '=' splits
        {"folder-mode=none", "folder-mode", QStringLiteral("none")},
        {"folder-prefix=?3-", "folder-prefix", QStringLiteral("?3-")},
        {"folder-suffix=", "folder-suffix", QString()},
        {"fix-format=on", "fix-format", QStringLiteral("on")},
        {"fix-order=off", "fix-order", QStringLiteral("off")},
        {"skip-downloaded=yes", "skip-downloaded", QStringLiteral("on")},
        {"source-name-file=1", "source-name-file", QStringLiteral("on")},
        {"list-only=true", "list-only", QStringLiteral("on")},
        {"open-folder=on", "open-folder", QStringLiteral("on")},
        {"shop-main-only=on", "shop-main-only", QStringLiteral("on")},
    };
    QStringList all;
    for (const Case &c : cases)
        all << QString::fromUtf8(c.assignment);
    // Sets folder-suffix a second time in the same run; the later assignment replaces the empty
    // one from the table.
    all << QStringLiteral("folder-suffix=") + longText;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SoftData data = Fresh();
    // Switches the other shop option on first, so that "shop-main-only=on" has something to switch
    // off.
    data.ToggleOption(kShop, OPT_SHOP_DESC_ONLY);
    QString error;
    ASSERT_TRUE(ApplySiteSettings(data, kShop, all, error)) << error.toStdString();
    // Saving and loading again makes the checks below read what soft.dat holds, not the image in
    // memory.
    ASSERT_TRUE(SaveSoftData(dir.path(), data));
    const SoftData loaded = LoadSoftData(dir.path());
    for (const Case &c : cases) {
        // The table's empty value was overwritten by longText, so this key is checked after the
        // loop.
        if (QLatin1String(c.key) == QLatin1String("folder-suffix"))
            continue;
        EXPECT_EQ(ValueOf(loaded, kShop, QLatin1String(c.key)), c.shown) << c.assignment;
    }
    // The file-name dialog keeps 38 characters; the other shop option went off.
    EXPECT_EQ(ValueOf(loaded, kShop, QStringLiteral("folder-suffix")), longText.left(38));
    EXPECT_EQ(ValueOf(loaded, kShop, QStringLiteral("shop-desc-only")), QStringLiteral("off"));
    // The stored fields themselves, as the dialogs and the download read them.
    const DownSet down = loaded.GetDownSet(kShop);
    EXPECT_EQ(down.nThreads, 15);
    EXPECT_EQ(down.nTimeout, 10);
    EXPECT_EQ(down.nMinSizeK, 20);
    EXPECT_EQ(down.nMaxSizeK, 900);
    const SaveSet save = loaded.GetSaveSet(kShop);
    EXPECT_EQ(save.byNameSource, 2);
    EXPECT_EQ(save.byDirMode, 1);
    EXPECT_EQ(save.szReplaceTo, QStringLiteral("x=y|z"));
    // Comparing the whole word also shows that the first-run fix-order bit and the shop-desc-only
    // bit set above are gone.
    EXPECT_EQ(save.wOptions, OPT_FIX_FORMAT | OPT_SKIP_DOWNLOADED | OPT_SOURCE_NAME_FILE | OPT_THUNDER_LIST_ONLY
                                 | OPT_OPEN_FOLDER | OPT_SHOP_MAIN_ONLY);
    // Other slots are untouched.
    EXPECT_EQ(loaded.GetSaveSet(16).wOptions, OPT_FIX_ORDER);
    EXPECT_EQ(loaded.GetDownSet(0).nThreads, 5);
}

TEST(SiteSettings, RefusedValuesLeaveTheImageAsItWas)
{
    struct Case {
        int site;
        QStringList assignments;
        // A part of the expected message; nullptr marks a run that must be accepted.
        const char *errorPart;
    };
    const auto list = [](std::initializer_list<const char *> items) {
        QStringList l;
        for (const char *i : items)
            l << QString::fromUtf8(i);
        return l;
    };
    // Limits are checked on the outcome of the whole run: 300 passes while the stored maximum is
    // 0, but not beside max-size=200. An option the site does not offer is refused even when set
    // to off, where it would change nothing. Two shop options switched on in one run are an error,
    // while one stored earlier is simply switched off. Site 20 has a slot in the image, which
    // holds 24, but no site type.
    const Case cases[] = {
        {0, list({"prefix=x", "threads=16"}), "参数错误"}, // nothing of the run is kept
        {0, list({"threads=0"}), "参数错误"},
        {0, list({"timeout=9"}), "参数错误"},
        {0, list({"threads=five"}), "参数错误"},
        {0, list({"threads="}), "参数错误"},
        {0, list({"min-size=300"}), nullptr}, // fine alone: no maximum stored
        {0, list({"max-size=200", "min-size=300"}), "参数错误"},
        {0, list({"name-source=title"}), "description, index or address"},
        {0, list({"folder-mode=2"}), "album or none"},
        {0, list({"fix-order=maybe"}), "on or off"},
        {0, list({"yupoo-big=on"}), "not offered"},
        {kYupoo, list({"shop-desc-only=off"}), "not offered"},
        {kShop, list({"shop-main-only=on", "shop-desc-only=on"}), "exclude each other"},
        {0, list({"colour=red"}), "unknown setting"},
        {0, list({"threads"}), "KEY=VALUE"},
        {0, list({"=5"}), "KEY=VALUE"},
        {0, list({"length-limit=100"}), "fixed"},
        {20, list({"threads=5"}), "no site type"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.assignments.join(u' ').toStdString());
        SoftData data = Fresh();
        // The whole image is compared afterwards, so a valid assignment kept from a refused run,
        // such as prefix=x before threads=16, is noticed.
        const QByteArray before = data.Bytes();
        QString error;
        const bool applied = ApplySiteSettings(data, c.site, c.assignments, error);
        if (!c.errorPart) {
            EXPECT_TRUE(applied) << error.toStdString();
            continue;
        }
        EXPECT_FALSE(applied);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << error.toStdString();
        EXPECT_EQ(data.Bytes(), before);
    }
}

TEST(SiteSettings, StoredMaximumRefusesALargerMinimum)
{
    SoftData data = Fresh();
    QString error;
    // Stored by a call of its own, so the next call has to compare 101 with the 100 already in the
    // image.
    ASSERT_TRUE(ApplySiteSettings(data, 0, {QStringLiteral("max-size=100")}, error));
    EXPECT_FALSE(ApplySiteSettings(data, 0, {QStringLiteral("min-size=101")}, error));
    // A maximum of 0 means no limit, so lifting it in the same run lets 101 through.
    EXPECT_TRUE(ApplySiteSettings(data, 0, {QStringLiteral("max-size=0"), QStringLiteral("min-size=101")}, error));
}

TEST(SiteSettings, ReadShowsEveryOptionAndWhereTheMenuOffersIt)
{
    const SoftData data = Fresh();
    const QList<SiteSetting> yupoo = ReadSiteSettings(data, kYupoo);
    int options = 0;
    for (const SiteSetting &s : yupoo) {
        if (s.group != QLatin1String("options"))
            continue;
        ++options;
        // Shop options are listed for this site too, but marked as not offered.
        const bool shopOnly = s.key.startsWith(QLatin1String("shop-"));
        EXPECT_EQ(s.offered, !shopOnly) << s.key.toStdString();
    }
    // One entry for each option bit. The loop only sees entries that are present, so a dropped
    // option would show up only in this count.
    EXPECT_EQ(options, 9);
    // The first-run defaults of the Yupoo slot.
    EXPECT_EQ(ValueOf(data, kYupoo, QStringLiteral("yupoo-big")), QStringLiteral("on"));
    EXPECT_EQ(ValueOf(data, kYupoo, QStringLiteral("fix-order")), QStringLiteral("on"));
    EXPECT_EQ(ValueOf(data, 8, QStringLiteral("name-source")), QStringLiteral("index"));
    EXPECT_EQ(ValueOf(data, 17, QStringLiteral("prefix")), QStringLiteral("?2) "));
    // Listed with the others, although assigning it is refused as fixed.
    EXPECT_EQ(ValueOf(data, 0, QStringLiteral("length-limit")), QStringLiteral("250"));
}

TEST(SiteSettings, TypedDownloadParametersAreCheckedWithTheStoredOnes)
{
    // In order: minimum, maximum, threads, time-out.
    const DownSet stored{0, 100, 5, 30};
    struct Case {
        // A field left at nullopt was not typed and takes its stored value.
        DownSetTexts texts;
        std::optional<DownSet> expected;
    };
    const auto text = [](const char *t) { return std::optional<QString>(QString::fromLatin1(t)); };
    // A typed minimum of 150 fails against the stored maximum of 100 but passes once "0" is typed
    // as the maximum. "-1" wraps to 65535 in 16 bits, far above the 15 threads allowed.
    const Case cases[] = {
        {{}, DownSet{0, 100, 5, 30}},
        {{std::nullopt, std::nullopt, text("15"), text("10")}, DownSet{0, 100, 15, 10}},
        {{text("50"), std::nullopt, std::nullopt, std::nullopt}, DownSet{50, 100, 5, 30}},
        {{text("150"), std::nullopt, std::nullopt, std::nullopt}, std::nullopt}, // above the stored maximum
        {{text("150"), text("0"), std::nullopt, std::nullopt}, DownSet{150, 0, 5, 30}},
        {{std::nullopt, std::nullopt, text("16"), std::nullopt}, std::nullopt},
        {{std::nullopt, std::nullopt, text("-1"), std::nullopt}, std::nullopt}, // 65535 threads
        {{std::nullopt, std::nullopt, std::nullopt, text("9")}, std::nullopt},
        {{std::nullopt, std::nullopt, std::nullopt, text("1e3")}, std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<DownSet> got = ApplyDownSetTexts(stored, c.texts);
        // Has to be an ASSERT: it ends the test on a mismatch, so c.expected holds a value
        // whenever got does and can be dereferenced below.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->nMinSizeK, c.expected->nMinSizeK);
            EXPECT_EQ(got->nMaxSizeK, c.expected->nMaxSizeK);
            EXPECT_EQ(got->nThreads, c.expected->nThreads);
            EXPECT_EQ(got->nTimeout, c.expected->nTimeout);
        }
    }
}
