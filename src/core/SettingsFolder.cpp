/*
 * Picks the settings folder and the thumbnail folder, and creates them in a separate step.
 * Choosing only reads the option, the environment and the current folder, so it can run before
 * anything may be written. Paths leave here absolute and with a final '/', which lets callers
 * append a file name directly.
 */
#include "core/SettingsFolder.h"

#include "core/SoftData.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr char kFolderName[] = "Sorvane";

// Makes one spelling of a folder: "data/../cfg" under /home/u becomes "/home/u/cfg/". cleanPath()
// drops a trailing slash except for the root, hence the test before one is added.
QString AsFolder(const QString &path)
{
    QString folder = QDir::cleanPath(QDir(QDir::fromNativeSeparators(path)).absolutePath());
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

SettingsLocation InFolder(SettingsLocation::Source source, const QString &path)
{
    const QString folder = AsFolder(path);
    return {source, folder, folder + QStringLiteral("tmp/")};
}

// Makes path (no trailing '/' needed) with mode 0700 unless it is there.
bool MakePrivateFolder(const QString &path, QString &error)
{
    // An existing folder is accepted as it is; its mode isn't changed.
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    QDir dir;
    // mkpath() makes missing parents with default permissions, and only the last folder gets 0700.
    // The second isDir() accepts a folder that another process made in between.
    if (!dir.mkpath(parent)
        || (!dir.mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) && !QFileInfo(path).isDir())) {
        error = QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

} // namespace

SettingsLocation ChooseSettingsLocation(const QString &workDirOption)
{
    if (!workDirOption.isEmpty())
        return InFolder(SettingsLocation::Source::Option, workDirOption);
    const QString home = qEnvironmentVariable(kSettingsHomeVariable);
    if (!home.isEmpty())
        return InFolder(SettingsLocation::Source::Environment, home);
    const QString current = QDir::currentPath();
    // isFile() keeps a folder of that name from counting as a portable setup.
    if (QFileInfo(QDir(current).filePath(QString::fromLatin1(kSoftDataFileName))).isFile())
        return InFolder(SettingsLocation::Source::Portable, current);

    // The same folders as the application-specific locations of a program
    // named "Sorvane", whatever name the running front end has.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString name = QString::fromLatin1(kFolderName);
    return {SettingsLocation::Source::PerUser, AsFolder(config + u'/' + name),
            AsFolder(cache + u'/' + name + QStringLiteral("/thumbnails"))};
}

bool CreateSettingsLocation(const SettingsLocation &location, bool withThumbnails, QString &error)
{
    // The final '/' must go first: for "/a/b/" QFileInfo::absolutePath() gives "/a/b", so mkpath()
    // would create the folder itself with default permissions.
    if (!MakePrivateFolder(location.folder.chopped(1), error))
        return false;
    // A "tmp" inside the settings folder isn't created here.
    if (withThumbnails && !location.thumbnails.startsWith(location.folder))
        return MakePrivateFolder(location.thumbnails.chopped(1), error);
    return true;
}

QString SettingsRuleText()
{
    return QStringLiteral(
        "The settings folder (soft.dat, the extended settings INI, cookies.txt) is\n"
        "--workdir DIR when given; else $SORVANE_HOME when set; else the current\n"
        "folder when it already holds a soft.dat (a portable setup); else\n"
        "~/.config/Sorvane ($XDG_CONFIG_HOME/Sorvane), made with mode 0700, with the\n"
        "thumbnails in ~/.cache/Sorvane/thumbnails.\n");
}
