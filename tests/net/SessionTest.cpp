// The process-wide session: the connect-to mapping from the environment, the
// proxy variables, https checks, stopping, and many threads at once.

#include "NetTestSupport.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QStandardPaths>

#include <cstdlib>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Set in the child's environment to let the child test run. In an ordinary run of the binary that
// test skips itself.
constexpr char kChildFlag[] = "SORVANE_NET_TEST_CHILD";

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Remembers whether the variable was set as well as its value, because unset and set but empty
    // are different states. A null value removes the variable for the scope, while an empty but
    // non-null one sets it to nothing.
    ScopedEnv(const char *name, const QByteArray &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Runs a program with extra environment entries and returns its exit
// status. posix_spawn rather than fork: ThreadSanitizer refuses a child
// forked from a process with threads.
int RunProgram(const QByteArray &program, const QList<QByteArray> &args, const QList<QByteArray> &extraEnv = {})
{
    // The parent's own connect-to entry is left out of the copy, so the child sees just the
    // mapping passed in extraEnv.
    QList<QByteArray> env = extraEnv;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("SORVANE_CONNECT_TO="))
            env.append(entry);
    }
    // The pointers refer to the buffers of the arrays in env, so env must not change between here
    // and the spawn. The closing null pointer marks the end of the list, and the same holds for
    // argv.
    std::vector<char *> envp;
    for (QByteArray &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    QList<QByteArray> argList = {program};
    argList += args;
    std::vector<char *> argv;
    for (QByteArray &a : argList)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns an error number directly, so any value other than 0 means that no child
    // was started.
    if (posix_spawnp(&pid, program.constData(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    // A child ended by a signal has no exit status and is reported as -1, which can't be confused
    // with a real status of 0 to 255.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The child process of ConnectToComesFromTheEnvironment: started with the
// flag set, this program only fetches through the mapping its environment
// names (read when the session is first used) and exits with the result,
// before any test runs. It is no test of its own, so no run lists it as
// skipped.
int RunAsEnvironmentChild()
{
    const QStringList entries = Net::ConnectTo();
    CUrlSource s;
    const bool fetched = Fetch(s, CUrlRequest(QStringLiteral("http://env.example.com/env")), 0);
    return entries.size() == 2 && fetched && s.body == "from the environment" ? 0 : 1;
}

const bool g_environmentChild = [] {
    if (qEnvironmentVariableIsSet(kChildFlag))
        std::exit(RunAsEnvironmentChild());
    return false;
}();

} // namespace

using SessionTest = SimTest;

TEST_F(SessionTest, ConnectToComesFromTheEnvironment)
{
    sim().AddRoute(OneReply(QStringLiteral("/env"), BodyReply("from the environment"),
                            QStringLiteral("env.example.com")));
    // A mapping for another host first: the entries are comma-separated.
    const QByteArray mapping = "SORVANE_CONNECT_TO=unused.example.org:80:127.0.0.1:9, " + sim().ConnectTo().toUtf8();
    const QByteArray self = QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    EXPECT_EQ(RunProgram(self, {}, {QByteArray(kChildFlag) + "=1", mapping}), 0);
    EXPECT_EQ(sim().CountRequests(QStringLiteral("env.example.com"), QStringLiteral("/env")), 1);
}

// A malformed entry is named, so that a front end can refuse to run rather
// than send a test run's requests to the real hosts.
TEST(ConnectToEnvironment, MalformedEntriesAreNamed)
{
    const struct {
        QByteArray value;
        std::optional<QString> bad;
    } cases[] = {
        {QByteArray(), std::nullopt},
        {"::127.0.0.1:8080", std::nullopt},
        {" a.qq.com:80:127.0.0.1:81 , ::127.0.0.1:82,", std::nullopt},
        {"127.0.0.1:8080", QStringLiteral("127.0.0.1:8080")},
        {"::127.0.0.1:8080, nonsense ", QStringLiteral("nonsense")},
    };
    for (const auto &c : cases) {
        const ScopedEnv env("SORVANE_CONNECT_TO", c.value);
        EXPECT_EQ(Net::MalformedConnectToInEnvironment(), c.bad) << c.value.toStdString();
    }
}

TEST_F(SessionTest, LowercaseProxyVariableIsHonoured)
{
    sim().AddRoute(OneReply(QStringLiteral("/via-proxy"), BodyReply("proxied")));
    // The mapping set by the fixture is cleared, so the request can reach the simulator only by
    // way of the proxy variable.
    Net::SetConnectTo({});
    const ScopedEnv proxy("http_proxy", QByteArray("http://127.0.0.1:") + QByteArray::number(sim().Port()));
    // A null value unsets the variable. An exemption list inherited from the user's environment
    // could otherwise send the request past the proxy.
    const ScopedEnv noProxy("no_proxy", QByteArray());
    const ScopedEnv noProxyUpper("NO_PROXY", QByteArray());
    CUrlSource s;
    ASSERT_TRUE(Fetch(s, CUrlRequest(QStringLiteral("http://proxied.example.com/via-proxy?a=1")), 0));
    EXPECT_EQ(s.body, "proxied");
    // A proxy sees the whole address as the request target.
    EXPECT_EQ(sim().Requests().last().target, QStringLiteral("http://proxied.example.com/via-proxy?a=1"));
}

TEST_F(SessionTest, HttpsWithAnUntrustedCertificateFails)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
    // Creates a self-signed certificate for one day. No known authority stands behind it, so a
    // client that verifies certificates must refuse the connection.
    const int made = RunProgram(QFile::encodeName(openssl),
                         {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", QFile::encodeName(key), "-out",
                          QFile::encodeName(cert), "-days", "1", "-subj", "/CN=secure.example.com"});
    ASSERT_EQ(made, 0);

    // A separate simulator speaks TLS, so its request list starts empty and holds nothing from the
    // shared one.
    SiteSimulator tls;
    tls.AddRoute(OneReply(QStringLiteral("/"), BodyReply("secret page")));
    ASSERT_TRUE(tls.StartTls(cert, key));
    // Replaces the mapping for the whole process. SetUp points it back to the shared simulator
    // before the next test.
    Net::SetConnectTo({tls.ConnectTo()});
    CUrlSource s;
    EXPECT_FALSE(Fetch(s, CUrlRequest(QStringLiteral("https://secure.example.com/")), 0));
    EXPECT_TRUE(s.body.isEmpty());
    EXPECT_TRUE(tls.Requests().isEmpty()); // the handshake failed before any request
}

TEST_F(SessionTest, StopAllFetchesEndsRunningTransfersAndRetries)
{
    SimReply slow = BodyReply(QByteArray(100000, 's'));
    slow.chunkSize = 1000;
    slow.chunkDelayMs = 50;
    sim().AddRoute(OneReply(QStringLiteral("/slow"), slow));
    bool result = true;
    std::thread worker([&] {
        CUrlRequest r = Page(QStringLiteral("/slow"));
        r.tries = 50;
        r.minLength = 1u << 30; // never accepted: only the stop ends it
        r.retryDelaySec = 1;
        CUrlSource s;
        result = FetchWithRetry(r, s, 0);
    });
    EXPECT_TRUE(WaitUntil([] { return sim().CountRequests(QStringLiteral("*"), QStringLiteral("/slow")) > 0; }));
    Net::StopAllFetches();
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(sim().CountRequests(QStringLiteral("*"), QStringLiteral("/slow")), 1);

    CUrlSource s;
    EXPECT_FALSE(Fetch(s, Page(QStringLiteral("/slow")), 0));
    Net::ResumeFetches();
    sim().AddRoute(OneReply(QStringLiteral("/quick"), BodyReply("q")));
    EXPECT_TRUE(Fetch(s, Page(QStringLiteral("/quick")), 0));
}

TEST_F(SessionTest, FifteenWorkersShareTheCookieStore)
{
    constexpr int kWorkers = 15;
    constexpr int kEach = 6;
    SimReply photo = BodyReply(QByteArray(20000, 'p'));
    photo.chunkSize = 5000;
    photo.chunkDelayMs = 2;
    // The cookie is set for the parent domain, so it also applies to photos.example.com. Each of
    // the 90 replies sends it again, which makes the workers write to the store at the same time.
    photo.headers = {{"Set-Cookie", "visit=1; Domain=example.com; Max-Age=3600"}};
    sim().AddRoute(OneReply(QStringLiteral("/photo"), photo));
    std::atomic<int> ok{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        // The worker number is captured by value because the loop changes it. Together with i it
        // gives each download its own file name, such as 3-0.jpg.
        workers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i) {
                CUrlRequest r(SiteUrl(QStringLiteral("/photo")), m_dir.filePath(QStringLiteral("%1-%2.jpg").arg(w).arg(i)));
                CUrlSource s;
                if (Fetch(s, r, 3))
                    ++ok;
                // Reads the store while other workers are still receiving cookies. The value is
                // ignored here and checked once after the joins.
                GetCookie(SiteUrl(QStringLiteral("/")));
            }
        });
    }
    for (std::thread &t : workers)
        t.join();
    EXPECT_EQ(ok.load(), kWorkers * kEach);
    // 15 * 6 = 90 files, with hidden ones counted, so a part file left over would make the number
    // too high.
    EXPECT_EQ(FilesIn(m_dir.path()).size(), kWorkers * kEach);
    EXPECT_EQ(GetCookie(SiteUrl(QStringLiteral("/"))), QStringLiteral("visit=1"));
    QFile file(m_settings.filePath(QStringLiteral("cookies.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The stored line separates its fields with tabs and ends with name and value, so this finds
    // the cookie in the file and not just in memory.
    EXPECT_TRUE(file.readAll().contains("\tvisit\t1"));
}

TEST(ResolveHost, GivesTheFirstIpv4Address)
{
    // A host name gives a dotted IPv4 address, a numeric address comes back unchanged, and an
    // empty name gives an empty string.
    EXPECT_EQ(ResolveHost(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(ResolveHost(QStringLiteral("10.1.2.3")), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(ResolveHost(QString()), QString());
}
