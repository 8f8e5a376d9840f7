// sorvane-cli's own download parameters and the settings command: per-run
// parameters reach the pool and are never saved, `settings --set` changes
// soft.dat as the dialogs would and refuses what they refuse, --version
// names the libraries.

#include "support/SiteHarness.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

constexpr int kPhotos = 40;  // album 1 of the demo user
// The difference between the two constants, 40 - 37 = 3, is the number of photos expected to fail
// under a 2 KB minimum.
constexpr int kBigPhotos = 37; // the first ones are 3 KB, the last three 1000 bytes

// The demo user, each photo delayed so that transfers overlap, the last
// three smaller than the rest (few: a refused photo is tried again, and its
// fall-back address too). Started once.
SiteSimulator &DemoSite()
{
    // The lambda runs on the first call only, and later calls return the same simulator. It is
    // never deleted, so it keeps serving until the process ends and does not depend on the order
    // in which static objects are destroyed.
    static SiteSimulator *site = [] {
        auto *sim = new SiteSimulator;
        for (int i = 1; i <= kPhotos; ++i) {
            SimReply reply;
            // Photos 1 to 37 have 3072 bytes and photos 38 to 40 have 1000. A minimum of 2 KB lies
            // between the two sizes.
            reply.size = i <= kBigPhotos ? 3 * 1024 : 1000;
            reply.delayMs = 100;
            sim->AddRoute({QStringLiteral("r.demo.photo.qq.com"), QString::asprintf("/D1/%02d.jpg", i), {}, {}, {reply}});
        }
        QString error;
        if (!sim->LoadFixtures(QStringLiteral(SORVANE_SOURCE_DIR "/tests/fixtures/demo"), &error) || !sim->Start()) {
            ADD_FAILURE() << error.toStdString();
            // The function returns a reference and has nothing to refer to without a running site,
            // so the whole test program stops here.
            std::abort();
        }
        return sim;
    }();
    return *site;
}

// A file that cannot be opened reads as empty, just like an empty file. Callers therefore make
// sure that a command has written the file before they compare two readings.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The simulator is shared by the tests of this class, while the directory, and with it soft.dat,
// is new for each one. Settings stored by one test therefore cannot reach another.
class SettingsCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The routes stay in place; only the recorded requests go, so that a test can count its
        // own.
        DemoSite().ClearRequests();
    }

    CliRun Run(const QStringList &args) { return RunCli(DemoSite(), dir.path(), args); }
    QString SoftDat() const { return dir.filePath(QStringLiteral("soft.dat")); }
    QString Save() const { return dir.filePath(QStringLiteral("out")); }

    QTemporaryDir dir;
};

// Returns a list by value, so a caller can append paths known only at run time with the stream
// operator.
QStringList Args(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

} // namespace

TEST_F(SettingsCli, RunParametersReachThePoolAndAreNotSaved)
{
    // Stored: one thread; this run: three, and a 2 KB minimum.
    ASSERT_EQ(Run(Args({"settings", "--site", "qzone", "--set", "threads=1"})).exitCode, 0);
    // A list records its input in the history of soft.dat once; after that
    // nothing of the run may change the file.
    ASSERT_EQ(Run(Args({"list", "--no", "88886666"})).exitCode, 0);
    const QByteArray stored = ReadAll(SoftDat());
    // Pins the size, so that an unreadable file, which would read as empty, cannot pass for the
    // stored state.
    ASSERT_EQ(stored.size(), 19808);

    const CliRun run = Run(Args({"download", "--no", "--json", "--albums", "1", "--threads", "3", "--min-size", "2",
                                 "--save"}) << Save() << QStringLiteral("88886666"));
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString(); // the small photos were not kept
    EXPECT_EQ(run.json.value(QLatin1String("photos")).toArray().size(), kPhotos);
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), kBigPhotos);
    EXPECT_EQ(run.json.value(QLatin1String("failed")).toInt(), kPhotos - kBigPhotos);
    // Together with the lower bound further down this allows a peak of 2 or 3: more than the
    // stored single thread, and no more than this run asked for. The 100 ms delay of each photo
    // makes the transfers overlap.
    EXPECT_LE(DemoSite().PeakConcurrent(), 3);
    EXPECT_TRUE(QFile::exists(Save() + QStringLiteral("/88886666/春天的花/春天的花 01.jpg")));
    EXPECT_FALSE(QFile::exists(Save() + QStringLiteral("/88886666/春天的花/春天的花 40.jpg")));
    EXPECT_GT(DemoSite().PeakConcurrent(), 1); // more than the stored one thread
    const QByteArray after = ReadAll(SoftDat());
    ASSERT_EQ(after.size(), stored.size());
    // Comparing byte by byte names the position of the first change, where a failed comparison of
    // the whole arrays would print both files.
    for (qsizetype i = 0; i < after.size(); ++i)
        ASSERT_EQ(after.at(i), stored.at(i)) << "soft.dat changed at byte " << i;
}

TEST_F(SettingsCli, BadRunParametersGiveTheDialogsMessage)
{
    // Stores a maximum of 1, against which a minimum given alone on the command line is checked.
    ASSERT_EQ(Run(Args({"settings", "--site", "0", "--set", "max-size=1"})).exitCode, 0);
    const QByteArray stored = ReadAll(SoftDat());
    // A minimum of 5 conflicts with the stored maximum of 1, and in the last case with the 4 given
    // beside it. The other cases are a thread count too high, one too low, a timeout too short and
    // a value that is not a number.
    for (const QStringList &given : {Args({"--threads", "16"}), Args({"--threads", "0"}), Args({"--timeout", "9"}),
                                     Args({"--threads", "many"}),
                                     // above the stored maximum
                                     Args({"--min-size", "5"}), Args({"--min-size", "5", "--max-size", "4"})}) {
        SCOPED_TRACE(given.join(u' ').toStdString());
        const CliRun run = Run(QStringList{QStringLiteral("download"), QStringLiteral("--no")} + given
                               << QStringLiteral("--save") << Save() << QStringLiteral("88886666"));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QStringLiteral("参数错误"))) << run.err.toStdString();
    }
    EXPECT_EQ(DemoSite().Requests().size(), 0); // refused before anything was asked of the site
    EXPECT_EQ(ReadAll(SoftDat()), stored);
    // A larger maximum given with it makes the minimum usable.
    const CliRun run = Run(Args({"download", "--no", "--albums", "3", "--min-size", "5", "--max-size", "0", "--save"})
                           << Save() << QStringLiteral("88886666"));
    // With 5 as the minimum, a maximum of 0 would be refused if it were taken as a size, so 0 has
    // to stand for no upper limit. Only the refusal is ruled out here; how the download ends is
    // left open.
    EXPECT_NE(run.exitCode, 2) << run.err.toStdString();
}

TEST_F(SettingsCli, SetChangesTheFileAndPrintsWhatItHolds)
{
    // One --set takes all the pairs that follow it. The site is given by name here and by its
    // number, 11, in the text form below.
    const CliRun set = Run(Args({"settings", "--site", "shop", "--json", "--set", "threads=12", "timeout=60",
                                 "prefix=?9_", "name-source=index", "folder-mode=none", "shop-desc-only=on"}));
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    const QJsonObject &json = set.json;
    EXPECT_EQ(json.value(QLatin1String("site")).toInt(), 11);
    EXPECT_EQ(json.value(QLatin1String("name")).toString(), QStringLiteral("shop"));
    const QJsonObject download = json.value(QLatin1String("download")).toObject();
    EXPECT_EQ(download.value(QLatin1String("threads")).toInt(), 12);
    EXPECT_EQ(download.value(QLatin1String("timeout")).toInt(), 60);
    const QJsonObject naming = json.value(QLatin1String("naming")).toObject();
    EXPECT_EQ(naming.value(QLatin1String("prefix")).toString(), QStringLiteral("?9_"));
    EXPECT_EQ(naming.value(QLatin1String("name-source")).toString(), QStringLiteral("index"));
    EXPECT_EQ(naming.value(QLatin1String("folder-mode")).toString(), QStringLiteral("none"));
    const QJsonObject options = json.value(QLatin1String("options")).toObject();
    EXPECT_EQ(options.size(), 9);
    EXPECT_TRUE(options.value(QLatin1String("shop-desc-only")).toObject().value(QLatin1String("on")).toBool());
    EXPECT_TRUE(options.value(QLatin1String("fix-order")).toObject().value(QLatin1String("on")).toBool()); // first-run default
    // The default of true matters: if the key were missing, the value would read as true and the
    // check would fail instead of passing unnoticed.
    EXPECT_FALSE(options.value(QLatin1String("yupoo-big")).toObject().value(QLatin1String("offered")).toBool(true));

    // The text form shows the same, in --set's own words.
    const CliRun text = Run(Args({"settings", "--site", "11"}));
    ASSERT_EQ(text.exitCode, 0);
    const QString out = QString::fromUtf8(text.out);
    // This is a separate run without --set, so these values were read back from the file.
    for (const char *line : {"threads=12", "prefix=\"?9_\"", "shop-desc-only=on", "shop-main-only=off"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(line))) << line << "\n" << out.toStdString();

    // A refused change says why and leaves the file as it was.
    const QByteArray stored = ReadAll(SoftDat());
    struct Refusal {
        QStringList args;
        const char *message;
    };
    // In the first case the prefix is acceptable and the timeout is not. The command must be
    // refused as a whole, without storing the prefix.
    const Refusal refusals[] = {
        {Args({"settings", "--site", "shop", "--set", "prefix=new", "timeout=5"}), "参数错误"},
        {Args({"settings", "--site", "qzone", "--set", "yupoo-big=on"}), "not offered"},
        {Args({"settings", "--site", "shop", "--set", "colour=red"}), "unknown setting"},
        {Args({"settings", "--set", "threads=5"}), "needs --site"},
        {Args({"settings", "--site", "shop", "threads=5"}), "only after --set"},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.args.join(u' ').toStdString());
        const CliRun run = Run(r.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(r.message))) << run.err.toStdString();
        // A refused command prints nothing on stdout, so a script reading it gets no settings that
        // look current.
        EXPECT_TRUE(run.out.isEmpty());
    }
    // One comparison after the loop covers all five refusals, since a change made by one of them
    // would still be in the file.
    EXPECT_EQ(ReadAll(SoftDat()), stored);
}

TEST_F(SettingsCli, WithoutASiteEverySiteIsShown)
{
    const CliRun run = Run(Args({"settings", "--json"}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray sites = run.json.value(QLatin1String("sites")).toArray();
    // The array is indexed by site number, from 0 to 19, so position 7 below is site 7.
    ASSERT_EQ(sites.size(), 20);
    EXPECT_EQ(sites.at(7).toObject().value(QLatin1String("name")).toString(), QStringLiteral("yupoo"));
    // Nothing has been stored in this test's directory, so this is the value site 8 starts with.
    EXPECT_EQ(sites.at(8).toObject().value(QLatin1String("naming")).toObject().value(QLatin1String("name-source")).toString(),
              QStringLiteral("index"));
}

TEST_F(SettingsCli, HelpListsTheKeysAndVersionTheLibraries)
{
    const CliRun help = Run(Args({"settings", "--help"}));
    ASSERT_EQ(help.exitCode, 0);
    // Each key is looked for together with its equals sign, the form in which --set takes it.
    for (const char *key : {"threads=", "timeout=", "min-size=", "max-size=", "name-source=", "prefix=", "suffix=",
                            "replace-from=", "replace-to=", "folder-mode=", "folder-prefix=", "folder-suffix=",
                            "skip-downloaded=", "fix-order=", "fix-format=", "source-name-file=", "list-only=",
                            "open-folder=", "yupoo-big=", "shop-main-only=", "shop-desc-only="})
        EXPECT_TRUE(help.out.contains(key)) << key;

    const CliRun version = Run(Args({"--version"}));
    ASSERT_EQ(version.exitCode, 0);
    const QStringList lines = QString::fromUtf8(version.out).split(u'\n', Qt::SkipEmptyParts);
    // The empty piece after the final line break was dropped by the split, so this counts the
    // printed lines: the program, Qt, libcurl and TLS.
    ASSERT_EQ(lines.size(), 4) << version.out.toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(QLatin1String("sorvane-cli ")));
    EXPECT_TRUE(lines.at(1).startsWith(QLatin1String("Qt 6."))) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(2).contains(QRegularExpression(QStringLiteral("^libcurl \\d+\\.\\d+")))) << lines.at(2).toStdString();
    EXPECT_TRUE(lines.at(3).startsWith(QLatin1String("TLS "))) << lines.at(3).toStdString();
}
