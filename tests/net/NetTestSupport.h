#pragma once

// One site simulator per test binary, reached through the connect-to
// mapping, and a fresh settings folder (so a fresh cookie store) per test.

#include "SiteSimulator.h"
#include "net/Fetcher.h"
#include "net/NetSession.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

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

// A gzip stream of size zero bytes, made piece by piece: a small reply that
// inflates to far more than any page may hold.
inline QByteArray GzipOfZeros(qint64 size)
{
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    char buffer[1 << 16];
    for (qint64 left = size;;) {
        const qint64 piece = std::min<qint64>(left, zeros.size());
        left -= piece;
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        zs.avail_in = uInt(piece);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc = Z_OK;
        do {
            zs.next_out = reinterpret_cast<Bytef *>(buffer);
            zs.avail_out = sizeof buffer;
            rc = deflate(&zs, flush);
            out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
        } while (zs.avail_out == 0);
        if (left == 0 || rc == Z_STREAM_END)
            break;
    }
    deflateEnd(&zs);
    return out;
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
