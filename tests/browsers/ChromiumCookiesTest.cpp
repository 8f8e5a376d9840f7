// Chromium-family profiles: plain, "v10" and "v11" values (encrypted here by
// the openssl command), the domain hash of newer databases, the secret
// stores asked in turn, and what is reported when a key is missing or wrong.

#include "ImportTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

constexpr char kStorePassword[] = "Zm9yIHRoZSB0ZXN0cyBvbmx5";

class ChromiumCookies : public ::testing::Test
{
protected:
    QString Database() const { return home.filePath(QStringLiteral(".config/google-chrome/Default/Network/Cookies")); }
    BrowserImport Read(SecretStores &stores) { return ReadLogins(QStringLiteral("chrome"), home.path(), stores); }
    BrowserImport Read()
    {
        SecretStores none;
        return Read(none);
    }

    QTemporaryDir home;
};

ChromiumRow Row(const char *host, const char *name, QByteArray encrypted, qint64 expires)
{
    ChromiumRow row;
    row.hostKey = QLatin1String(host);
    row.name = QLatin1String(name);
    row.encrypted = std::move(encrypted);
    row.expires = expires;
    return row;
}

QString Report(const BrowserImport &import)
{
    return ImportReportLines(import).join(u'\n');
}

} // namespace

TEST_F(ChromiumCookies, PlainAndV10ValuesNeedNoSecretStore)
{
    const qint64 later = InAYear();
    ChromiumRow plain = Row(".qq.com", "uin", {}, later);
    plain.value = QStringLiteral("o0010001");
    ChromiumRow partitioned = Row(".qq.com", "skey", EncryptWithOpenSsl("v10", "peanuts", "@partitioned"), later);
    partitioned.topFrameSiteKey = QStringLiteral("https://example.com");
    WriteChromiumDatabase(Database(), 23, {
        plain,
        Row(".qq.com", "skey", EncryptWithOpenSsl("v10", "peanuts", "@AbCdE1234"), later),
        partitioned,
        Row("photo.163.com", "NTES_SESS", EncryptWithOpenSsl("v10", "peanuts", "n1"), 0),
        Row(".example.com", "sid", EncryptWithOpenSsl("v10", "peanuts", "elsewhere"), later),
        Row(".qq.com", "old", EncryptWithOpenSsl("v10", "peanuts", "gone"), Now() - 3600),
        Row(".qq.com", "future", "v20" + QByteArray(32, 'x'), later), // an encryption this program does not know
    });
    auto store = std::make_unique<ScriptedStore>(QStringLiteral("Secret Service"), Found("unused", "x"));
    ScriptedStore *asked = store.get();
    SecretStores stores;
    stores.push_back(std::move(store));

    const BrowserImport import = Read(stores);
    ASSERT_TRUE(ImportReadOk(import)) << Report(import).toStdString();
    EXPECT_EQ(Names(import), QStringList({"NTES_SESS", "skey", "uin"}));
    EXPECT_EQ(CookieNamed(import, QStringLiteral("skey"))->value, QStringLiteral("@AbCdE1234"));
    EXPECT_EQ(CookieNamed(import, QStringLiteral("skey"))->expires, later);
    EXPECT_EQ(CookieNamed(import, QStringLiteral("uin"))->value, QStringLiteral("o0010001"));
    const NetCookie session = *CookieNamed(import, QStringLiteral("NTES_SESS"));
    EXPECT_EQ(session.expires, 0);
    EXPECT_EQ(session.domain, QStringLiteral("photo.163.com"));
    EXPECT_FALSE(session.includeSubdomains);
    EXPECT_EQ(import.read.outside, 1);
    EXPECT_EQ(import.read.undecryptable, 1);
    EXPECT_FALSE(import.read.key.needed);
    EXPECT_TRUE(asked->Queries().isEmpty()); // no "v11" value: no store is asked
}

TEST_F(ChromiumCookies, V11ValuesOfNewerDatabasesCarryTheDomainHash)
{
    const qint64 later = InAYear();
    WriteChromiumDatabase(Database(), 24, {
        Row(".qq.com", "skey", EncryptWithOpenSsl("v11", kStorePassword, "@AbCdE1234", ".qq.com"), later),
        Row("user.qzone.qq.com", "p_skey", EncryptWithOpenSsl("v11", kStorePassword, "", "user.qzone.qq.com"), later),
        Row(".baidu.com", "BDUSS", EncryptWithOpenSsl("v10", "peanuts", "bd-login", ".baidu.com"), later),
        // A hash of another domain: moved from elsewhere or damaged.
        Row(".qq.com", "moved", EncryptWithOpenSsl("v11", kStorePassword, "m", ".example.com"), later),
    });
    auto store = std::make_unique<ScriptedStore>(QStringLiteral("Secret Service"),
                                                 Found(kStorePassword, QStringLiteral("Chrome Safe Storage")));
    ScriptedStore *asked = store.get();
    SecretStores stores;
    stores.push_back(std::move(store));

    const BrowserImport import = Read(stores);
    ASSERT_TRUE(ImportReadOk(import)) << Report(import).toStdString();
    EXPECT_EQ(Names(import), QStringList({"BDUSS", "p_skey", "skey"}));
    EXPECT_EQ(CookieNamed(import, QStringLiteral("skey"))->value, QStringLiteral("@AbCdE1234"));
    EXPECT_EQ(CookieNamed(import, QStringLiteral("p_skey"))->value, QString()); // the value is the hash alone
    EXPECT_EQ(CookieNamed(import, QStringLiteral("BDUSS"))->value, QStringLiteral("bd-login"));
    EXPECT_EQ(import.read.undecryptable, 1);
    EXPECT_EQ(import.read.key.store, QStringLiteral("Secret Service"));
    EXPECT_EQ(import.read.key.item, QStringLiteral("Chrome Safe Storage"));
    ASSERT_EQ(asked->Queries().size(), 1);
    EXPECT_EQ(asked->Queries().first().names.first(), QStringLiteral("Chrome"));
    EXPECT_EQ(asked->Queries().first().applications.first(), QStringLiteral("chrome"));
}

TEST_F(ChromiumCookies, SecretStoresAskedInTurn)
{
    const qint64 later = InAYear();
    using State = SecretLookup::State;
    struct Case {
        const char *what;
        QList<std::pair<QString, SecretLookup>> stores;
        QByteArray encryptedWith; // the browser's own password
        int imported;             // of the two "v11" cookies (a "v10" one always comes)
        int undecryptable;
        int withoutKey;
        const char *usedStore;
        const char *reportHas;
    };
    const Case cases[] = {
        {"the first store's password is wrong, the second's right",
         {{QStringLiteral("Secret Service"), Found("an old password", QStringLiteral("Chromium Safe Storage"))},
          {QStringLiteral("KWallet"), Found(kStorePassword, QStringLiteral("Chrome Keys / Chrome Safe Storage"))}},
         kStorePassword, 2, 0, 0, "KWallet", "KWallet里的“Chrome Keys / Chrome Safe Storage”"},
        {"a locked store",
         {{QStringLiteral("Secret Service"), Answer(State::Locked)}, {QStringLiteral("KWallet"), Answer(State::Absent)}},
         kStorePassword, 0, 0, 2, "", "Secret Service已锁定：2个v11格式的cookie无法解密"},
        {"no store at all",
         {{QStringLiteral("Secret Service"), Answer(State::Absent)}, {QStringLiteral("KWallet"), Answer(State::Absent)}},
         kStorePassword, 0, 0, 2, "", "没有找到桌面密钥环"},
        {"a store without the item", {{QStringLiteral("Secret Service"), Answer(State::NoItem)}}, kStorePassword, 0, 0, 2, "",
         "密钥环里没有“Chrome Safe Storage”"},
        {"a wrong key", {{QStringLiteral("Secret Service"), Found("not it", QStringLiteral("Chrome Safe Storage"))}},
         kStorePassword, 0, 2, 0, "", "2个cookie的值无法解密"},
        {"a browser that found no store used an empty password",
         {{QStringLiteral("Secret Service"), Answer(State::Absent)}}, "", 2, 0, 0, "", "空口令"},
    };
    const QList<QByteArray> secrets = {"@AbCdE1234", "weibo-login-value", "bd-login-value"};
    for (const Case &c : cases) {
        WriteChromiumDatabase(Database(), 24, {
            Row(".qq.com", "skey", EncryptWithOpenSsl("v11", c.encryptedWith, secrets[0], ".qq.com"), later),
            Row(".weibo.com", "SUB", EncryptWithOpenSsl("v11", c.encryptedWith, secrets[1], ".weibo.com"), later),
            Row(".baidu.com", "BDUSS", EncryptWithOpenSsl("v10", "peanuts", secrets[2], ".baidu.com"), later),
        });
        SecretStores stores;
        for (const auto &[name, answer] : c.stores)
            stores.push_back(std::make_unique<ScriptedStore>(name, answer));

        const BrowserImport import = Read(stores);
        ASSERT_TRUE(ImportReadOk(import)) << c.what;
        EXPECT_EQ(import.read.cookies.size(), c.imported + 1) << c.what;
        EXPECT_TRUE(CookieNamed(import, QStringLiteral("BDUSS"))) << c.what;
        EXPECT_EQ(import.read.undecryptable, c.undecryptable) << c.what;
        EXPECT_EQ(import.read.withoutKey, c.withoutKey) << c.what;
        EXPECT_EQ(import.read.key.store, QLatin1String(c.usedStore)) << c.what;
        const QString report = Report(import);
        EXPECT_TRUE(report.contains(QString::fromUtf8(c.reportHas))) << c.what << "\n" << report.toStdString();
        for (const QByteArray &secret : secrets)
            EXPECT_FALSE(report.contains(QString::fromLatin1(secret))) << c.what;
    }
}

TEST_F(ChromiumCookies, DatabaseWithoutItsVersionIsUnknown)
{
    WriteDatabase(Database(), "CREATE TABLE cookies(host_key TEXT, name TEXT, value TEXT, encrypted_value BLOB, "
                              "path TEXT, expires_utc INTEGER, is_secure INTEGER, is_httponly INTEGER)");
    const BrowserImport import = Read();
    EXPECT_EQ(import.status, BrowserImport::Status::UnknownFormat);
    EXPECT_TRUE(Report(import).contains(QStringLiteral("no table meta"))) << Report(import).toStdString();
}
