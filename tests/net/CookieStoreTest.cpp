// The shared cookie store: cookies from replies, persistence in cookies.txt,
// import, the login browser's calls and GetCookie.

#include "NetTestSupport.h"
#include "net/CookieLines.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

namespace {

// Drives the cookie store from outside: cookies enter through reply headers, direct calls, an
// import or a loaded file, and are checked in the Cookie header a simulated server receives, in
// GetCookie, in the list and in cookies.txt. The store and its file are state shared by the calls
// within a test, so their order matters: a login must be fetched before the page that should send
// its cookies. Calling Net::Init again on the same folder plays a restart, dropping what was held
// only in memory. The helpers here read the file and build cookies.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a cookie valid for the domain and its subdomains; the path and the two flags keep their
// defaults. An expiry of 0 makes a session cookie, and a past one such as 1000 makes AddCookie
// delete.
NetCookie Cookie(const char *domain, const char *name, const char *value, qint64 expires)
{
    NetCookie c;
    c.domain = QString::fromLatin1(domain);
    c.includeSubdomains = true;
    c.name = QString::fromLatin1(name);
    c.value = QString::fromLatin1(value);
    c.expires = expires;
    return c;
}

// 86400 seconds ahead, far enough that nothing expires while a test runs.
qint64 InADay()
{
    return QDateTime::currentSecsSinceEpoch() + 86400;
}

} // namespace

class CookieStoreTest : public SimTest {
protected:
    // The store keeps its file under this name in the folder given to Net::Init, so tests can read
    // it or plant one before a restart.
    QString CookieFile() const { return m_settings.filePath(QStringLiteral("cookies.txt")); }
};

TEST_F(CookieStoreTest, ReplyCookiesAreSentBackAndOnlyPersistentOnesWritten)
{
    // The two cookies differ where it counts: Max-Age makes skey persistent, while sess has no
    // expiry and lives for the session only.
    SimReply login = BodyReply("welcome");
    login.headers = {{"Set-Cookie", "skey=@secret1; Domain=example.com; Path=/; Max-Age=86400"},
                     {"Set-Cookie", "sess=temp42; Path=/"}};
    sim().AddRoute(OneReply(QStringLiteral("/login"), login));
    sim().AddRoute(OneReply(QStringLiteral("/albums"), BodyReply("list")));

    CUrlSource s;
    ASSERT_TRUE(Fetch(s, Page(QStringLiteral("/login")), 0));
    ASSERT_TRUE(Fetch(s, Page(QStringLiteral("/albums")), 0));
    // The last request is the one for /albums, which could only have these cookies from the reply
    // before it.
    const QByteArray sent = sim().Requests().last().Header("Cookie");
    EXPECT_TRUE(sent.contains("skey=@secret1"));
    EXPECT_TRUE(sent.contains("sess=temp42"));

    // Written as soon as the login reply was read: the persistent cookie only.
    const QByteArray file = ReadAll(CookieFile());
    EXPECT_TRUE(file.startsWith("# Netscape HTTP Cookie File"));
    // Name and value are the last two tab-separated fields of a line.
    EXPECT_TRUE(file.contains("\tskey\t@secret1"));
    EXPECT_FALSE(file.contains("sess"));
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(CookieFile()).constData(), &st), 0);
    // Only the owner may read or write the file, as its cookies can stand in for a login. The mask
    // leaves out the file type bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A restart: the persistent cookie comes back, the session one does not.
    ASSERT_TRUE(Net::Init(m_settings.path()));
    // Comparing the whole text also proves that sess is gone.
    EXPECT_EQ(GetCookie(SiteUrl(QStringLiteral("/"))), QStringLiteral("skey=@secret1"));
}

TEST_F(CookieStoreTest, GetCookieAnswersForTheUrlInHeaderForm)
{
    ASSERT_TRUE(Net::AddCookie(Cookie("qq.com", "uin", "o0123456", InADay())));
    // A session cookie, which GetCookie must report just like a persistent one.
    ASSERT_TRUE(Net::AddCookie(Cookie("qq.com", "skey", "@abc", 0)));
    ASSERT_TRUE(Net::AddCookie(Cookie("other.com", "x", "1", InADay())));
    const QString forQzone = GetCookie(QStringLiteral("http://user.qzone.qq.com/123"));
    // Both orders are accepted, since nothing here ranks two cookies of the same domain and path.
    EXPECT_TRUE(forQzone == QStringLiteral("uin=o0123456; skey=@abc") || forQzone == QStringLiteral("skey=@abc; uin=o0123456"))
        << forQzone.toStdString();
    EXPECT_EQ(GetCookie(QStringLiteral("http://www.other.com/")), QStringLiteral("x=1"));
    EXPECT_EQ(GetCookie(QStringLiteral("http://nothing.net/")), QString());
    // Text that is no address gives an empty answer, the same as a site without cookies.
    EXPECT_EQ(GetCookie(QStringLiteral("not a url")), QString());
}

TEST_F(CookieStoreTest, ImportTakesANetscapeFileAndTheFetchSendsIt)
{
    const QString exported = m_dir.filePath(QStringLiteral("browser-cookies.txt"));
    {
        // The inner block closes the file, so everything is written out before the import reads
        // it.
        QFile f(exported);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("# Netscape HTTP Cookie File\n\n");
        // The fields are domain, subdomains, path, secure, expiry, name and value.
        f.write(".example.com\tTRUE\t/\tFALSE\t" + QByteArray::number(InADay()) + "\tlogin\tyes\n");
        // Starts with "#" but is no comment: the prefix marks an HttpOnly cookie. It also brings
        // an expiry of 0 and a Windows line end.
        f.write("#HttpOnly_photos.example.com\tFALSE\t/\tFALSE\t0\ttoken\tt1\r\n");
        // 1000 seconds after the start of 1970, so long expired.
        f.write("example.com\tTRUE\t/\tFALSE\t1000\told\texpired\n");
        f.write("garbage line\n");
    }
    // Two of the four data lines count; the expired one and the garbage are passed over without
    // failing the import.
    EXPECT_EQ(Net::ImportCookieFile(exported), 2);
    // A file that cannot be read gives -1, which keeps it apart from a readable file with no
    // usable cookies.
    EXPECT_EQ(Net::ImportCookieFile(m_dir.filePath(QStringLiteral("missing.txt"))), -1);

    sim().AddRoute(OneReply(QStringLiteral("/home"), BodyReply("home")));
    CUrlSource s;
    ASSERT_TRUE(Fetch(s, Page(QStringLiteral("/home")), 0));
    const QByteArray sent = sim().Requests().last().Header("Cookie");
    EXPECT_TRUE(sent.contains("login=yes"));
    EXPECT_TRUE(sent.contains("token=t1"));
    EXPECT_FALSE(sent.contains("old"));
}

TEST_F(CookieStoreTest, LoginBrowserCanListAddAndRemove)
{
    ASSERT_TRUE(Net::AddCookie(Cookie("example.com", "a", "1", InADay())));
    ASSERT_TRUE(Net::AddCookie(Cookie("example.com", "a", "2", InADay()))); // replaces
    ASSERT_TRUE(Net::AddCookie(Cookie("example.com", "b", "3", 0)));
    // A cookie needs both a name and a domain; either one empty is refused and leaves the list
    // below at two.
    EXPECT_FALSE(Net::AddCookie(Cookie("example.com", "", "x", 0)));
    EXPECT_FALSE(Net::AddCookie(Cookie("", "c", "x", 0)));

    QList<NetCookie> all = Net::Cookies();
    ASSERT_EQ(all.size(), 2);
    // Searched by name because the order of the list is not something to rely on.
    const auto a = std::find_if(all.begin(), all.end(), [](const NetCookie &c) { return c.name == QLatin1String("a"); });
    ASSERT_NE(a, all.end());
    EXPECT_EQ(a->value, QStringLiteral("2"));
    EXPECT_EQ(a->domain, QStringLiteral("example.com"));
    EXPECT_TRUE(a->includeSubdomains);

    // The domain matches with or without its leading dot. The second call, without it, finds
    // nothing left and says so.
    EXPECT_TRUE(Net::RemoveCookie(QStringLiteral(".example.com"), QStringLiteral("/"), QStringLiteral("a")));
    EXPECT_FALSE(Net::RemoveCookie(QStringLiteral("example.com"), QStringLiteral("/"), QStringLiteral("a")));
    EXPECT_EQ(GetCookie(SiteUrl(QStringLiteral("/"))), QStringLiteral("b=3"));
    // Removal reaches the file as well, or the cookie would return at the next start.
    EXPECT_FALSE(ReadAll(CookieFile()).contains("\ta\t"));

    // An expiry in the past removes as well.
    ASSERT_TRUE(Net::AddCookie(Cookie("example.com", "b", "3", 1000)));
    // The call above returned true although nothing was stored: success there means the request
    // was carried out.
    EXPECT_TRUE(Net::Cookies().isEmpty());

    ASSERT_TRUE(Net::AddCookie(Cookie("example.com", "c", "4", InADay())));
    // Empties both the memory and the file; the persistent cookie added just before is what makes
    // the file check meaningful.
    Net::ClearCookies();
    EXPECT_TRUE(Net::Cookies().isEmpty());
    EXPECT_FALSE(ReadAll(CookieFile()).contains("\tc\t"));
}

TEST_F(CookieStoreTest, UnreadableCookieFileStillGivesAWorkingSession)
{
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString path = other.filePath(QStringLiteral("cookies.txt"));
    // A folder of that name cannot be opened as a file whatever the user's rights, which file
    // permissions would not guarantee for root.
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should be
    // False reports the failed load, yet the store is left empty and usable, so a login still
    // works until the program ends.
    EXPECT_FALSE(Net::Init(other.path()));
    EXPECT_TRUE(Net::Cookies().isEmpty());
    EXPECT_TRUE(Net::AddCookie(Cookie("example.com", "a", "1", 0)));
    EXPECT_EQ(GetCookie(SiteUrl(QStringLiteral("/"))), QStringLiteral("a=1"));
}

// A cookie no login needs (100,000 characters, or more of one site than a
// Cookie header should carry) would stall every request to its site: it is
// refused wherever cookies are loaded, and counted; a cookie file others can
// read is made the user's own on loading.
TEST_F(CookieStoreTest, OversizeCookiesAreRefusedAndCounted)
{
    const QByteArray expiry = QByteArray::number(InADay());
    // Makes one line of the cookie file, persistent and valid for subdomains, so that the samples
    // differ only in domain, name and value.
    const auto line = [&](const char *domain, const QByteArray &name, const QByteArray &value) {
        return QByteArray(domain) + "\tTRUE\t/\tFALSE\t" + expiry + '\t' + name + '\t' + value + '\n';
    };
    // The first cookie is oversize through its name, not its value. "edge" has 4 characters, so
    // with its value it comes to exactly kMaxCookieBytes, which is still allowed.
    QByteArray text = line(".example.com", QByteArray(100000, 'n'), "v") + line(".example.com", "login", "yes")
        + line(".example.com", "edge", QByteArray(kMaxCookieBytes - 4, 'e')); // name and value: the limit
    // Five cookies of 7 KB for one site: the fifth would pass 32 KB.
    for (char c = 'a'; c <= 'e'; ++c)
        text += line(".other.example.org", QByteArray("big") + c, QByteArray(7 * 1024, c));

    const QString saved = CookieFile();
    {
        QFile f(saved);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Opened up to other users on purpose, so the permission check after loading proves that Init
    // narrowed it.
    ASSERT_EQ(::chmod(QFile::encodeName(saved).constData(), 0644), 0);
    // Starts at a value no count can have, to show that Init really sets it.
    int refused = -1;
    ASSERT_TRUE(Net::Init(m_settings.path(), &refused));
    // The cookie with the huge name and "bige": four of 7 KB make 28 KB, a fifth would make 35.
    // Refusals do not make Init fail.
    EXPECT_EQ(refused, 2);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(saved).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Sorted, so the comparison does not depend on the store's order.
    const auto names = [] {
        QStringList list;
        for (const NetCookie &c : Net::Cookies())
            list << c.name;
        list.sort();
        return list;
    };
    EXPECT_EQ(names(), (QStringList{"biga", "bigb", "bigc", "bigd", "edge", "login"}));
    // They leave the file too, so the next start does not report them again.
    ASSERT_TRUE(Net::Init(m_settings.path(), &refused));
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(names().size(), 6);

    // The same file given to the import.
    Net::ClearCookies();
    const QString exported = Path(QStringLiteral("exported.txt"));
    {
        QFile f(exported);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The store was cleared first, so 6 counts cookies taken from this file: eight lines less the
    // two refused.
    EXPECT_EQ(Net::ImportCookieFile(exported, &refused), 6);
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(names().size(), 6);

    // A single cookie added by a login is held to the same size.
    EXPECT_FALSE(Net::AddCookie(Cookie("example.com", "huge", QByteArray(kMaxCookieBytes, 'h').constData(), 0)));
    // A refused cookie does not block its site; a small one for the same domain is still taken.
    EXPECT_TRUE(Net::AddCookie(Cookie("example.com", "fine", "1", 0)));

    sim().AddRoute(OneReply(QStringLiteral("/home"), BodyReply("home")));
    CUrlSource s;
    ASSERT_TRUE(Fetch(s, Page(QStringLiteral("/home")), 0));
    // The request carries "edge" at full size together with the small cookies, and the header
    // still stays below its limit.
    EXPECT_LT(sim().Requests().last().Header("Cookie").size(), kMaxCookieHeaderBytes);
}
