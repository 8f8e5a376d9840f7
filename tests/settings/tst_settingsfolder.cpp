// Where the settings live: --workdir, else $SORVANE_HOME, else a current
// folder that holds a soft.dat, else the per-user folders; the per-user
// folders are made private; sorvane-cli keeps to the same rule.

#include "core/SettingsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Source = SettingsLocation::Source;

// A temporary world: configuration and cache folders, a current folder, and
// the environment pointing at them; everything restored afterwards.
class SettingsFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_saved = {qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_CACHE_HOME"), qgetenv(kSettingsHomeVariable),
                   QDir::currentPath()};
        m_hadHome = qEnvironmentVariableIsSet(kSettingsHomeVariable);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path("config")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(Path("cache")));
        qunsetenv(kSettingsHomeVariable);
        ASSERT_TRUE(QDir().mkpath(Path("current")));
        ASSERT_TRUE(QDir::setCurrent(Path("current")));
    }

    void TearDown() override
    {
        QDir::setCurrent(m_saved.current);
        qputenv("XDG_CONFIG_HOME", m_saved.config);
        qputenv("XDG_CACHE_HOME", m_saved.cache);
        if (m_hadHome)
            qputenv(kSettingsHomeVariable, m_saved.home);
        else
            qunsetenv(kSettingsHomeVariable);
    }

    QString Path(const char *relative) const { return m_root.filePath(QString::fromUtf8(relative)); }
    QString Folder(const char *relative) const { return Path(relative) + u'/'; }

    static void Touch(const QString &file)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_root;

private:
    struct {
        QByteArray config, cache, home;
        QString current;
    } m_saved;
    bool m_hadHome = false;
};

} // namespace

TEST_F(SettingsFolderTest, FirstMatchWins)
{
    struct Case {
        const char *name;
        const char *option;       // --workdir, relative to the current folder
        const char *home;         // $SORVANE_HOME; nullptr: unset
        bool portable;            // a soft.dat in the current folder
        Source source;
        const char *folder;       // below the test's root, without the final '/'
        const char *thumbnails;
    };
    const Case cases[] = {
        {"option over everything", "../mine", "home", true, Source::Option, "mine", "mine/tmp"},
        {"environment over a portable folder", "", "home", true, Source::Environment, "home", "home/tmp"},
        {"empty environment is unset", "", "", true, Source::Portable, "current", "current/tmp"},
        {"portable folder", "", nullptr, true, Source::Portable, "current", "current/tmp"},
        {"per-user folders", "", nullptr, false, Source::PerUser, "config/Sorvane", "cache/Sorvane/thumbnails"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path("current/soft.dat"));
        if (c.portable)
            Touch(Path("current/soft.dat"));
        if (c.home)
            qputenv(kSettingsHomeVariable, QFile::encodeName(*c.home ? Path(c.home) : QString()));
        else
            qunsetenv(kSettingsHomeVariable);

        const SettingsLocation location = ChooseSettingsLocation(QString::fromUtf8(c.option));
        EXPECT_EQ(location.source, c.source);
        EXPECT_EQ(location.folder, Folder(c.folder));
        EXPECT_EQ(location.thumbnails, Folder(c.thumbnails));
        // Choosing makes nothing.
        EXPECT_FALSE(QFileInfo::exists(Path("config/Sorvane")));
    }
}

TEST_F(SettingsFolderTest, PerUserFoldersAreMadePrivate)
{
    const SettingsLocation location = ChooseSettingsLocation({});
    ASSERT_EQ(location.source, Source::PerUser);
    QString error;
    ASSERT_TRUE(CreateSettingsLocation(location, true, error)) << error.toStdString();
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    for (const QString &folder : {location.folder, location.thumbnails}) {
        const QFileInfo info(folder.chopped(1));
        ASSERT_TRUE(info.isDir()) << folder.toStdString();
        EXPECT_EQ(info.permissions() & owner, owner) << folder.toStdString();
        EXPECT_EQ(info.permissions() & others, 0) << folder.toStdString();
    }
    // Made again: nothing to do.
    EXPECT_TRUE(CreateSettingsLocation(location, true, error));

    // A folder the user named and that exists keeps its mode.
    ASSERT_TRUE(QDir().mkpath(Path("shared")));
    ASSERT_TRUE(QFile::setPermissions(Path("shared"), owner | QFile::ReadOther | QFile::ExeOther));
    ASSERT_TRUE(CreateSettingsLocation(ChooseSettingsLocation(Path("shared")), true, error));
    EXPECT_TRUE(QFileInfo(Path("shared")).permissions() & QFile::ReadOther);
    // A thumbnail folder inside the settings folder is left to the cache.
    EXPECT_FALSE(QFileInfo::exists(Path("shared/tmp")));
}

TEST_F(SettingsFolderTest, FolderThatCannotBeMadeIsAnError)
{
    Touch(Path("config")); // a file where the configuration folder should be
    QString error;
    EXPECT_FALSE(CreateSettingsLocation(ChooseSettingsLocation({}), false, error));
    EXPECT_TRUE(error.contains(Path("config/Sorvane"))) << error.toStdString();
}

// sorvane-cli makes the folder the rule chooses, and no other.
TEST_F(SettingsFolderTest, CommandLineKeepsToTheRule)
{
    Touch(Path("empty.lst"));
    const auto run = [&] {
        QProcess cli;
        cli.setWorkingDirectory(Path("current"));
        cli.start(QStringLiteral(SORVANE_CLI),
                  {QStringLiteral("get-list"), Path("empty.lst"), QStringLiteral("--save"), Path("out")});
        EXPECT_TRUE(cli.waitForFinished(60000));
        return cli.exitCode();
    };

    // An empty list lists nothing (exit 4); the folder is what counts here.
    Touch(Path("current/soft.dat"));
    EXPECT_EQ(run(), 4);
    EXPECT_FALSE(QFileInfo::exists(Path("config/Sorvane"))) << "a portable folder is used as it is";

    QFile::remove(Path("current/soft.dat"));
    EXPECT_EQ(run(), 4);
    EXPECT_TRUE(QFileInfo(Path("config/Sorvane")).isDir());
    EXPECT_FALSE(QFileInfo(Path("config/Sorvane")).permissions() & QFile::ReadOther);
}
