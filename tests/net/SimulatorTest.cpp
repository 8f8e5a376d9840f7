// The simulator's own rules: route files, matching by host, path, query and
// method, and reply sequences.

#include "NetTestSupport.h"
#include "support/WaitUntil.h"

#include <QFile>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

// Checks the site simulator from its route texts to its server thread. The SimRoutes tests call
// the parser directly and look at the resulting routes, or at the error text when it refuses. The
// SimulatorTest cases register routes on the fixture's simulator and then fetch over HTTP, so what
// they compare is the reply a client receives. Routes are tried in the order they were added,
// which makes that order part of each setup. The last test only starts and stops servers, on a
// second thread, so that a hang can be noticed.
TEST(SimRoutes, ParsesRepliesAndSequences)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // The block closes the file before the parser opens it; until then the text could still
        // sit in QFile's buffer.
        QFile f(dir.filePath(QStringLiteral("page.html")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html>file body</html>");
    }
    const QByteArray json = R"([
        {"host": "a.example.com", "path": "/p", "file": "page.html", "query": {"uin": "1", "t": "*"},
         "headers": {"Set-Cookie": ["a=1", "b=2"]}},
        {"path": "/s", "gzip": true, "sequence": [{"status": 504, "body": "busy"}, {"body": "ok", "delay_ms": 5}]},
        {"path": "/r", "redirect": "/p"}
    ])";
    QList<SimRoute> routes;
    QString error;
    ASSERT_TRUE(ParseSimRoutes(json, dir.path(), routes, &error)) << error.toStdString();
    // The checks below index the list, so a wrong count has to end the test here.
    ASSERT_EQ(routes.size(), 3);

    EXPECT_EQ(routes[0].host, QStringLiteral("a.example.com"));
    EXPECT_EQ(routes[0].query.value(QStringLiteral("t")), QStringLiteral("*"));
    EXPECT_EQ(routes[0].replies.at(0).body, "<html>file body</html>");
    // A header given as an array becomes one entry per element, in order. The text/html type comes
    // last and is not in the JSON: it follows from the page file.
    const SimHeaders expected = {{"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}, {"Content-Type", "text/html"}};
    EXPECT_EQ(routes[0].replies.at(0).headers, expected);

    EXPECT_EQ(routes[1].host, QStringLiteral("*"));
    ASSERT_EQ(routes[1].replies.size(), 2);
    EXPECT_EQ(routes[1].replies[0].status, 504);
    EXPECT_TRUE(routes[1].replies[0].gzip); // the route's keys are the entries' defaults
    EXPECT_EQ(routes[1].replies[1].status, 200);
    EXPECT_EQ(routes[1].replies[1].delayMs, 5);

    EXPECT_EQ(routes[2].replies.at(0).status, 302);
}

TEST(SimRoutes, ReportsWhatIsWrong)
{
    QList<SimRoute> routes;
    QString error;
    EXPECT_FALSE(ParseSimRoutes("{\"path\": \"/x\"}", QStringLiteral("/tmp"), routes, &error));
    EXPECT_FALSE(ParseSimRoutes("[{\"body\": \"no path\"}]", QStringLiteral("/tmp"), routes, &error));
    // Routes are counted from 1 in messages, so the first array element is "route 1".
    EXPECT_TRUE(error.contains(QLatin1String("route 1")));
    EXPECT_FALSE(ParseSimRoutes("[{\"path\": \"/x\", \"file\": \"missing.html\"}]", QStringLiteral("/tmp"), routes, &error));
    EXPECT_TRUE(error.contains(QLatin1String("missing.html")));
    EXPECT_FALSE(ParseSimRoutes("[", QStringLiteral("/tmp"), routes, &error));

    SiteSimulator sim;
    EXPECT_FALSE(sim.LoadFixtures(QStringLiteral("/no/such/folder"), &error));
}

using SimulatorTest = SimTest;

TEST_F(SimulatorTest, FirstMatchingRouteWinsByHostQueryAndMethod)
{
    auto route = [](const char *host, const char *body, QMap<QString, QString> query = {}, const char *method = "") {
        SimRoute r = OneReply(QStringLiteral("/list"), BodyReply(body), QString::fromLatin1(host));
        r.query = std::move(query);
        r.method = QString::fromLatin1(method);
        return r;
    };
    // Specific routes go in before general ones. With "any uin" ahead of "uin 1", a request with
    // uin=1 would get the wrong body.
    sim().AddRoute(route("a.example.com", "post", {}, "POST"));
    sim().AddRoute(route("a.example.com", "uin 1", {{QStringLiteral("uin"), QStringLiteral("1")}}));
    sim().AddRoute(route("a.example.com", "any uin", {{QStringLiteral("uin"), QStringLiteral("*")}}));
    sim().AddRoute(route("*", "fallback"));

    // Parameters a route doesn't name, such as x=2, are ignored, and so is the port in the host.
    // "*" still needs the parameter to be present: /list without uin passes over both uin routes
    // and ends at the fallback.
    struct Case {
        const char *url;
        const char *verb;
        QByteArray body;
    } cases[] = {
        {"http://a.example.com/list?uin=1&x=2", "GET", "uin 1"},
        {"http://a.example.com/list?uin=2", "GET", "any uin"},
        {"http://a.example.com/list", "GET", "fallback"},
        {"http://a.example.com:8080/list?uin=1", "GET", "uin 1"},
        {"http://b.example.com/list?uin=1", "GET", "fallback"},
        {"http://a.example.com/list", "POST", "post"},
    };
    for (const Case &k : cases) {
        CUrlRequest r(QString::fromLatin1(k.url), {}, 5000);
        r.verb = QString::fromLatin1(k.verb);
        CUrlSource s;
        ASSERT_TRUE(Fetch(s, r, 0)) << k.url;
        EXPECT_EQ(s.body, k.body) << k.url << " " << k.verb;
    }
}

TEST_F(SimulatorTest, FixtureFoldersLoadAndSequencesRepeatTheirLast)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("site")));
    {
        QFile f(dir.filePath(QStringLiteral("site/routes.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"([{"path": "/seq", "sequence": [{"status": 504, "body": "first"}, {"body": "second"}]}])");
    }
    QString error;
    // The folder given is the parent; routes.json is found one level down, in "site".
    ASSERT_TRUE(sim().LoadFixtures(dir.path(), &error)) << error.toStdString();
    QByteArray bodies;
    for (int i = 0; i < 3; ++i) {
        CUrlSource s;
        // The first reply has status 504 and Fetch still returns true, so its body can be
        // collected like the others.
        ASSERT_TRUE(Fetch(s, Page(QStringLiteral("/seq")), 0));
        bodies += s.body + ' ';
    }
    EXPECT_EQ(bodies, "first second second ");
}

// A test that never sends a request stops its server at once. Start() only
// returns once the server is serving, so a stop that follows at once is
// never lost and Stop() never waits for ever.
TEST(SimulatorLife, StopRightAfterStartEnds)
{
    std::atomic<int> cycles{0};
    std::thread churn([&cycles] {
        for (int i = 0; i < 200; ++i) {
            SiteSimulator sim;
            if (!sim.Start())
                return;
            sim.Stop();
            ++cycles;
        }
    });
    // The count reaches 200 only after the last Stop() has returned, so the join below has next to
    // nothing left to wait for.
    if (!WaitUntil([&cycles] { return cycles == 200; }, 60000)) {
        // The server thread cannot be joined: end the test program here.
        std::fprintf(stderr, "Stop() hung after %d start/stop cycles\n", cycles.load());
        // _Exit runs no destructors or exit handlers, so nothing here waits for the stuck thread,
        // and status 1 still marks the run as failed.
        std::_Exit(1);
    }
    churn.join();
}
