#pragma once

// Browser profiles made by the tests: SQLite cookie databases with each
// browser's own table layout, values encrypted by the openssl command (not
// by the code under test), profile lists, and a secret store that answers
// from a script.

#include "browsers/SecretStore.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct sqlite3;

// A new SQLite database at path made by sql.
void WriteDatabase(const QString &path, const char *sql);

// ---- Firefox ----------------------------------------------------------------

struct FirefoxRow {
    FirefoxRow(QString host, QString name, QString value, qint64 expiry = 0, QString originAttributes = {},
               qint64 lastAccessed = 0)
        : host(std::move(host)), name(std::move(name)), value(std::move(value)), expiry(expiry),
          originAttributes(std::move(originAttributes)), lastAccessed(lastAccessed)
    {
    }
    QString host; // ".qq.com" for a domain cookie
    QString name;
    QString value;
    qint64 expiry; // seconds (the writer converts for schema 16 and later)
    QString originAttributes;
    qint64 lastAccessed;
    QString path = QStringLiteral("/");
    bool secure = false;
    bool httpOnly = false;
};

// cookies.sqlite at path with Firefox's moz_cookies table.
void WriteFirefoxDatabase(const QString &path, const QList<FirefoxRow> &rows, int schemaVersion = 14);

// Firefox while it runs: the database in write-ahead-log mode, locked
// exclusively, never checkpointed; what Insert writes stays in the -wal.
class RunningFirefox
{
public:
    explicit RunningFirefox(const QString &path);
    ~RunningFirefox();
    void Insert(const FirefoxRow &row); // replaces a cookie of the same name, host and path
private:
    sqlite3 *m_db = nullptr;
    int m_schemaVersion = 14;
};

// The session file of a running Firefox in profileFolder holding json
// (compressed by hand into one LZ4 block of literals).
void WriteFirefoxSession(const QString &profileFolder, const QByteArray &json);

// A Firefox folder under home with profiles.ini naming the profiles
// ("name" -> folder "xxxx.name"); the installation default is the second
// when there are two. Returns the profile folders.
QStringList WriteFirefoxProfiles(const QString &home, const QStringList &names);

// ---- Chromium ---------------------------------------------------------------

struct ChromiumRow {
    QString hostKey;
    QString name;
    QByteArray encrypted;      // "v10"/"v11"... or empty with a plain value
    QString value;             // the plain column
    qint64 expires = 0;        // Unix seconds; 0: a session cookie
    QString topFrameSiteKey;   // a partitioned cookie
    QString path = QStringLiteral("/");
};

// A Cookies database with the cookies and meta tables of the given version.
void WriteChromiumDatabase(const QString &path, int metaVersion, const QList<ChromiumRow> &rows);

// prefix + AES-128-CBC of plain under the key of password, made by the
// openssl command. With hashedFor, the plain text is preceded by the
// SHA-256 of that host key (Qt's implementation).
QByteArray EncryptWithOpenSsl(const char *prefix, const QByteArray &password, const QByteArray &plain,
                              const QString &hashedFor = {});

// ---- Secret stores ----------------------------------------------------------

class ScriptedStore : public ISecretStore
{
public:
    ScriptedStore(QString name, SecretLookup answer) : m_name(std::move(name)), m_answer(std::move(answer)) {}
    QString Name() const override { return m_name; }
    SecretLookup FindSafeStorage(const SafeStorageQuery &query) override
    {
        m_queries.append(query);
        return m_answer;
    }
    QList<SafeStorageQuery> Queries() const { return m_queries; }

private:
    QString m_name;
    SecretLookup m_answer;
    QList<SafeStorageQuery> m_queries;
};

SecretLookup Found(const QByteArray &password, const QString &item);
SecretLookup Answer(SecretLookup::State state);
