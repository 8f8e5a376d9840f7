#pragma once

// What every site reader needs besides the marker toolkit: a page fetched
// into text, clean header values, numbers read the way the sites write them,
// cookie values, the stop checks and a guard for paging loops. Free
// functions without state except PagingGuard; any thread may call them.

#include "core/RunState.h"
#include "net/PageSource.h"
#include "text/TextToolkit.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class CVantrelCore;

// The header line most page requests carry.
inline constexpr char16_t kGzipHeader[] = u"Accept-Encoding: gzip, deflate";

// The page's text through the core's page source (the network, or what a
// fuzzer hands in); nullopt when the request failed.
std::optional<QString> FetchPage(CVantrelCore &wnd, const QString &url, const PageOptions &options = {});
// The same with only header lines and text flags.
std::optional<QString> FetchPage(CVantrelCore &wnd, const QString &url, const QString &headers, int textFlags);

// A header value from any text (a page, the input box): control characters
// removed, so that no text can add a header line of its own.
QString HeaderValue(QStringView text);
// "Referer: " and the address as a clean header value.
QString RefererLine(QStringView address);

// The signed decimal number at the start of a text, as the C library's atoi
// reads it: blanks skipped, one sign, digits up to the first other
// character; 0 when there is none. Values beyond the int range saturate.
int LeadingNumber(QStringView text);
// A count as pages write it (an unsigned decimal number): its leading
// digits, 0 when the text does not begin with a digit (a sign is none);
// values beyond the int range saturate.
int LeadingCount(QStringView text);

// The cache-busting random fraction (RandomFraction) as a query value: its
// closing line feed travels percent-encoded, so no control character stands
// in a request line wherever the value sits in the query (the fetcher trims
// an address's trailing white space, which would drop a raw one at the end).
QString QueryFraction();

// "\/" (an escaped slash in a script's string) becomes "/".
QString Unslashed(QString text);

// The value of cookie name in a cookie string "a=1; b=2" as GetCookie returns
// it, wherever it stands; empty when there is no cookie of exactly that name
// (a longer name ending in it, such as "p_skey" for "skey", is another cookie).
QString CookieValue(QStringView cookies, QStringView name);

// The stop checks readers make after every album or photo they add: the
// user asked the list to stop; the download asked to stop, or AddPhoto
// found the album's earlier download and the album is complete.
bool ListStopRequested(const CVantrelCore &wnd);
bool DownloadStopRequested(const CVantrelCore &wnd);

// Sleeps ms milliseconds unless stop (asked every few milliseconds) says so
// first, or every fetch of the program was stopped; false when the pause was
// cut short. A reader's wait between tries never outlasts a stop request.
bool PauseUnlessStopped(int ms, const std::function<bool()> &stop);

// Ends a reader's paging loop that would otherwise never end: a site that
// answers every page with the same text, or with an ever-repeating next
// link. Admit each page before reading it; false means the loop ends and the
// reader keeps what it has.
class PagingGuard
{
public:
    static constexpr int kDefaultBudget = 10000;

    explicit PagingGuard(int budget = kDefaultBudget) : m_budget(budget) {}

    // False when the page is exactly the previous page's text, or when the
    // budget of pages is spent.
    // A loop whose pages change in small ways (a time stamp) may admit what
    // identifies the page instead: its address or continuation token.
    bool Admit(const QString &page);
    int Pages() const { return m_pages; }

private:
    int m_budget;
    int m_pages = 0;
    QString m_previous;
};
