/*
 * Gives the site readers their shared tools for fetching pages, building header lines, picking
 * values out of site text and stopping in time. FetchPage sends each request through the core's
 * page source and repeats it once the front end has resolved a block. The stop checks read the
 * core's state and are polled while a request waits for its host.
 */
#include "sites/ReaderKit.h"

#include "core/SiteTable.h"
#include "core/VantrelCore.h"
#include "download/WorkerPool.h"
#include "net/NetSession.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

std::optional<QString> FetchPage(CVantrelCore &wnd, const QString &url, const PageOptions &options)
{
    // A login wall or a verification page is no answer of the site: the
    // front end deals with it and the same request goes again, or the run ends.
    constexpr int kBlockRounds = 3;
    PageOptions asked = options;
    QString finalUrl;
    asked.finalUrl = &finalUrl;
    // A stop does not wait for a paced or paused host's turn.
    asked.stopWaiting = [&wnd] { return ListStopRequested(wnd) || DownloadStopRequested(wnd); };
    for (int round = 0;; ++round) {
        // A source may leave the address untouched, and BlockedPage must not judge this round by
        // the previous one's.
        finalUrl.clear();
        std::optional<QString> page;
        {
            // During a download the reader's pages take a thread of the
            // run's pool (not while the user deals with a block).
            const CWorkerPool::PageSlot slot(wnd.Pool());
            page = wnd.Pages().Fetch(url, asked);
        }
        const QString blocked = BlockedPage(wnd.m_nListType, url, finalUrl, page.value_or(QString()));
        if (blocked.isEmpty())
            return page;
        // Rounds 0 to 2 may each ask ResolveBlock, so one call makes at most four requests; a
        // fourth blocked reply ends it without asking.
        if (round >= kBlockRounds || !wnd.ResolveBlock(blocked))
            return std::nullopt;
    }
}

std::optional<QString> FetchPage(CVantrelCore &wnd, const QString &url, const QString &headers, int textFlags)
{
    PageOptions options;
    options.headers = headers;
    options.textFlags = textFlags;
    return FetchPage(wnd, url, options);
}

QString HeaderValue(QStringView text)
{
    QString value;
    value.reserve(text.size());
    for (QChar c : text) {
        // "a\r\nX: b" becomes "aX: b": without line breaks a value cannot begin a header line of
        // its own.
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            value += c;
    }
    return value;
}

QString RefererLine(QStringView address)
{
    return QStringLiteral("Referer: ") + HeaderValue(address);
}

int LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        // Checked after each digit, so value never nears the qint64 limit; "-2147483648" also
        // leaves here, with the right INT_MIN.
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return int(negative ? -value : value);
}

int LeadingCount(QStringView text)
{
    // Stricter than LeadingNumber: "12 photos" gives 12, but " 12" and "-12" give 0.
    if (text.isEmpty() || text.front() < u'0' || text.front() > u'9')
        return 0;
    return LeadingNumber(text);
}

QString QueryFraction()
{
    return RandomFraction().replace(u'\n', QLatin1String("%0A"));
}

QString Unslashed(QString text)
{
    return text.replace(QLatin1String("\\/"), QLatin1String("/"));
}

QString CookieValue(QStringView cookies, QStringView name)
{
    if (name.isEmpty())
        return {};
    for (QStringView pair : cookies.tokenize(u';')) {
        pair = pair.trimmed();
        const qsizetype equals = pair.indexOf(u'=');
        if (equals < 0)
            continue;
        if (pair.first(equals).trimmed() == name)
            return pair.sliced(equals + 1).trimmed().toString();
    }
    return {};
}

bool ListStopRequested(const CVantrelCore &wnd)
{
    return wnd.m_byGetListState == LIST_STOP_REQUESTED;
}

bool DownloadStopRequested(const CVantrelCore &wnd)
{
    const quint8 state = wnd.m_byDownState;
    return state == DOWN_STOP_REQUESTED || state == DOWN_ALBUM_COMPLETE;
}

bool PagingGuard::Admit(const QString &page)
{
    if (m_pages >= m_budget)
        return false;
    // Only the page just before is compared, so a cycle A, B, A passes this test and is left to
    // the budget. The first page has nothing to match, even when empty.
    if (m_pages > 0 && page == m_previous)
        return false;
    ++m_pages;
    m_previous = page;
    return true;
}

bool PauseUnlessStopped(int ms, const std::function<bool()> &stop)
{
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kSlice(20);
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Tested before the time, so a stop wins even with ms at 0; during a wait it is noticed
        // after about one 20 ms slice.
        if (Net::FetchesStopped() || (stop && stop()))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return true;
        std::this_thread::sleep_for(std::min(left, kSlice));
    }
}
