#include "BrowserFixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

void Exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (error ? error : "?");
        sqlite3_free(error);
    }
}

sqlite3 *OpenNew(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        ADD_FAILURE() << "cannot create " << path.toStdString();
    return db;
}

void BindText(sqlite3_stmt *s, int i, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

constexpr char kFirefoxSchema[] =
    "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, originAttributes TEXT NOT NULL DEFAULT '', name TEXT, "
    "value TEXT, host TEXT, path TEXT, expiry INTEGER, lastAccessed INTEGER, creationTime INTEGER, "
    "isSecure INTEGER, isHttpOnly INTEGER, inBrowserElement INTEGER DEFAULT 0, sameSite INTEGER DEFAULT 0, "
    "rawSameSite INTEGER DEFAULT 0, schemeMap INTEGER DEFAULT 0, isPartitionedAttributeSet INTEGER DEFAULT 0, "
    "CONSTRAINT moz_uniqueid UNIQUE (name, host, path, originAttributes))";

void InsertFirefox(sqlite3 *db, const FirefoxRow &r, int schemaVersion)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT OR REPLACE INTO moz_cookies (originAttributes, name, value, host, path, expiry, "
                       "lastAccessed, creationTime, isSecure, isHttpOnly) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7, ?8, ?9)",
                       -1, &s, nullptr);
    BindText(s, 1, r.originAttributes);
    BindText(s, 2, r.name);
    BindText(s, 3, r.value);
    BindText(s, 4, r.host);
    BindText(s, 5, r.path);
    sqlite3_bind_int64(s, 6, schemaVersion >= 16 ? r.expiry * 1000 : r.expiry);
    sqlite3_bind_int64(s, 7, r.lastAccessed);
    sqlite3_bind_int(s, 8, r.secure);
    sqlite3_bind_int(s, 9, r.httpOnly);
    if (sqlite3_step(s) != SQLITE_DONE)
        ADD_FAILURE() << "insert: " << sqlite3_errmsg(db);
    sqlite3_finalize(s);
}

QByteArray RunOpenSsl(const QStringList &args, const QByteArray &input)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "openssl " << args.join(u' ').toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

} // namespace

void WriteDatabase(const QString &path, const char *sql)
{
    QFile::remove(path);
    sqlite3 *db = OpenNew(path);
    Exec(db, sql);
    sqlite3_close(db);
}

void WriteFirefoxDatabase(const QString &path, const QList<FirefoxRow> &rows, int schemaVersion)
{
    QFile::remove(path);
    sqlite3 *db = OpenNew(path);
    Exec(db, kFirefoxSchema);
    Exec(db, QByteArray("PRAGMA user_version = " + QByteArray::number(schemaVersion)).constData());
    for (const FirefoxRow &row : rows)
        InsertFirefox(db, row, schemaVersion);
    sqlite3_close(db);
}

RunningFirefox::RunningFirefox(const QString &path) : m_db(OpenNew(path))
{
    Exec(m_db, "PRAGMA locking_mode = EXCLUSIVE");
    Exec(m_db, "PRAGMA journal_mode = WAL");
    sqlite3_wal_autocheckpoint(m_db, 0);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW)
        m_schemaVersion = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
}

RunningFirefox::~RunningFirefox()
{
    sqlite3_close(m_db);
}

void RunningFirefox::Insert(const FirefoxRow &row)
{
    InsertFirefox(m_db, row, m_schemaVersion);
}

void WriteFirefoxSession(const QString &profileFolder, const QByteArray &json)
{
    // "mozLz40\0", the size, then the block: one sequence of literals only.
    QByteArray file("mozLz40", 8);
    const quint32 size = quint32(json.size());
    for (int i = 0; i < 4; ++i)
        file += char((size >> (8 * i)) & 0xff);
    qsizetype length = json.size();
    file += char(std::min<qsizetype>(length, 15) << 4);
    if (length >= 15) {
        for (length -= 15; length >= 255; length -= 255)
            file += char(255);
        file += char(length);
    }
    file += json;
    const QString path = profileFolder + QStringLiteral("/sessionstore-backups/recovery.jsonlz4");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write the session file";
    out.write(file);
}

QStringList WriteFirefoxProfiles(const QString &home, const QStringList &names)
{
    const QDir root(QDir(home).filePath(QStringLiteral(".mozilla/firefox")));
    root.mkpath(QStringLiteral("."));
    QByteArray ini = "[General]\nStartWithLastProfile=1\nVersion=2\n\n";
    QStringList folders;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString folder = QStringLiteral("a1b2c3d%1.%2").arg(i).arg(names.at(i));
        root.mkpath(folder);
        folders << root.filePath(folder);
        ini += QStringLiteral("[Profile%1]\nName=%2\nIsRelative=1\nPath=%3\n%4\n")
                   .arg(i)
                   .arg(names.at(i), folder, i == 0 ? QStringLiteral("Default=1\n") : QString())
                   .toUtf8();
    }
    if (names.size() > 1)
        ini += QStringLiteral("[Install4F96D1932A9F858E]\nDefault=%1\nLocked=1\n")
                   .arg(QDir(folders.at(1)).dirName())
                   .toUtf8();
    QFile file(root.filePath(QStringLiteral("profiles.ini")));
    if (!file.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write profiles.ini";
    file.write(ini);
    return folders;
}

void WriteChromiumDatabase(const QString &path, int metaVersion, const QList<ChromiumRow> &rows)
{
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3 *db = OpenNew(path);
    Exec(db, "CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR)");
    Exec(db, QByteArray("INSERT INTO meta VALUES ('version', '" + QByteArray::number(metaVersion)
                        + "'), ('last_compatible_version', '" + QByteArray::number(metaVersion) + "')")
                 .constData());
    Exec(db, "CREATE TABLE cookies(creation_utc INTEGER NOT NULL, host_key TEXT NOT NULL, "
             "top_frame_site_key TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL, "
             "encrypted_value BLOB NOT NULL, path TEXT NOT NULL, expires_utc INTEGER NOT NULL, "
             "is_secure INTEGER NOT NULL, is_httponly INTEGER NOT NULL, last_access_utc INTEGER NOT NULL, "
             "has_expires INTEGER NOT NULL, is_persistent INTEGER NOT NULL, priority INTEGER NOT NULL, "
             "samesite INTEGER NOT NULL, source_scheme INTEGER NOT NULL, source_port INTEGER NOT NULL, "
             "last_update_utc INTEGER NOT NULL, source_type INTEGER NOT NULL, has_cross_site_ancestor INTEGER NOT NULL)");
    for (const ChromiumRow &r : rows) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO cookies VALUES (0, ?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, 0, 0, ?8, ?8, 1, 0, 2, "
                           "443, 0, 0, 0)",
                           -1, &s, nullptr);
        BindText(s, 1, r.hostKey);
        BindText(s, 2, r.topFrameSiteKey);
        BindText(s, 3, r.name);
        BindText(s, 4, r.value);
        sqlite3_bind_blob(s, 5, r.encrypted.constData(), int(r.encrypted.size()), SQLITE_TRANSIENT);
        BindText(s, 6, r.path);
        // Microseconds since 1601-01-01.
        sqlite3_bind_int64(s, 7, r.expires ? (r.expires + 11644473600LL) * 1000000 : 0);
        sqlite3_bind_int(s, 8, r.expires ? 1 : 0);
        if (sqlite3_step(s) != SQLITE_DONE)
            ADD_FAILURE() << "insert: " << sqlite3_errmsg(db);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
}

QByteArray EncryptWithOpenSsl(const char *prefix, const QByteArray &password, const QByteArray &plain,
                              const QString &hashedFor)
{
    const QByteArray keyText =
        RunOpenSsl({QStringLiteral("kdf"), QStringLiteral("-keylen"), QStringLiteral("16"), QStringLiteral("-kdfopt"),
                    QStringLiteral("digest:SHA1"), QStringLiteral("-kdfopt"),
                    QStringLiteral("hexpass:") + QString::fromLatin1(password.toHex()), QStringLiteral("-kdfopt"),
                    QStringLiteral("salt:saltysalt"), QStringLiteral("-kdfopt"), QStringLiteral("iter:1"),
                    QStringLiteral("PBKDF2")},
                   {});
    const QString keyHex = QString::fromLatin1(keyText).trimmed().remove(u':');
    QByteArray input = plain;
    if (!hashedFor.isEmpty())
        input.prepend(QCryptographicHash::hash(hashedFor.toUtf8(), QCryptographicHash::Sha256));
    const QByteArray cipher = RunOpenSsl({QStringLiteral("enc"), QStringLiteral("-aes-128-cbc"), QStringLiteral("-K"),
                                          keyHex, QStringLiteral("-iv"), QStringLiteral("20202020202020202020202020202020")},
                                         input);
    return QByteArray(prefix) + cipher;
}

SecretLookup Found(const QByteArray &password, const QString &item)
{
    SecretLookup lookup;
    lookup.state = SecretLookup::State::Found;
    lookup.candidates.append({password, item});
    return lookup;
}

SecretLookup Answer(SecretLookup::State state)
{
    SecretLookup lookup;
    lookup.state = state;
    return lookup;
}
