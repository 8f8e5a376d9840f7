#pragma once

// One site simulator per test binary, reached through the connect-to
// mapping, and a fresh settings folder (so a fresh cookie store) per test.

#include "SiteSimulator.h"
#include "net/Fetcher.h"
#include "net/NetSession.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline constexpr char kSiteHost[] = "photos.example.com";

inline QString SiteUrl(const QString &pathAndQuery, const QString &host = QLatin1String(kSiteHost))
{
    return QStringLiteral("http://%1%2").arg(host, pathAndQuery);
}

inline SimRoute OneReply(const QString &path, const SimReply &reply, const QString &host = QStringLiteral("*"))
{
    SimRoute route;
    route.host = host;
    route.path = path;
    route.replies = {reply};
    return route;
}

inline SimReply BodyReply(const QByteArray &body)
{
    SimReply r;
    r.body = body;
    return r;
}

// Names of the files in a folder, hidden ones (part files) included.
inline QStringList FilesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class SimTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_sim = new SiteSimulator;
        ASSERT_TRUE(s_sim->Start());
    }
    static void TearDownTestSuite()
    {
        delete s_sim;
        s_sim = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid() && m_settings.isValid());
        sim().ClearRoutes();
        sim().ClearRequests();
        Net::ResumeFetches();
        Net::SetConnectTo({sim().ConnectTo()});
        ASSERT_TRUE(Net::Init(m_settings.path()));
    }

    static SiteSimulator &sim() { return *s_sim; }
    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // A request for a page with short time-outs.
    static CUrlRequest Page(const QString &path, quint32 timeoutMs = 5000)
    {
        CUrlRequest r(SiteUrl(path), {}, timeoutMs);
        return r;
    }

    QTemporaryDir m_dir;      // downloads
    QTemporaryDir m_settings; // the session's settings folder (cookies.txt)
    static inline SiteSimulator *s_sim = nullptr;
};
