#include "core/Recognition.h"

#include "core/Hosts.h"

#include <iterator>

namespace {

constexpr char kHttp[] = "http://";
constexpr char kHttps[] = "https://";

struct DomainRow {
    const char *domain;
    int site;
};

// The order decides where one address matches two rows: a Weibo address on a
// Sina host is found as Sina first (both give 4), a Tmall item is never
// mistaken for something later in the table.
constexpr DomainRow kDomains[] = {
    {Host::kQqDomain, 0},
    {Host::kBaiduDomain, 1},
    {Host::kNeteaseDomain, 2},
    {Host::kRenrenDomain, 3},
    {Host::kSinaDomain, 4},
    {Host::kWeiboDomain, 4},
    {Host::k56Domain, 5},
    {Host::kPocoDomain, 6},
    {Host::kYupooDomain, 7},
    {Host::k51Domain, 8},
    {Host::kZolDomain, 9},
    {Host::kPchomeDomain, 10},
    {Host::kTaobaoDomain, 11},
    {Host::kTmallDomain, 11},
    {Host::k1688Domain, 11},
    {Host::kMokoDomain, 12},
    {Host::kBabytreeDomain, 13},
    {Host::kPconlineDomain, 14},
    {Host::kHupuDomain, 15},
    {Host::kJdDomain, 16},
    {Host::kInstagramDomain, 17},
    {Host::kHuabanDomain, 18},
};

} // namespace

QString HttpForm(const QString &text)
{
    if (!text.startsWith(QLatin1String(kHttps), Qt::CaseInsensitive))
        return text;
    return QLatin1String(kHttp) + text.mid(qsizetype(std::size(kHttps)) - 1);
}

int SiteTypeOfAddress(const QString &text)
{
    // Plain substring tests, not anchored to the host: a domain that stands
    // only in a query counts too. A match at the very first character does
    // not (an address starts with its scheme).
    for (const DomainRow &row : kDomains) {
        if (text.indexOf(QLatin1String(row.domain)) > 0)
            return row.site;
    }
    return -1;
}

SiteChoice RecogniseAddress(const QString &typed, SiteChoice current)
{
    const QString text = HttpForm(typed);
    if (!text.contains(QLatin1String(kHttp)))
        return current; // a bare number or name leaves the choice alone

    SiteChoice choice = current;
    const int site = SiteTypeOfAddress(text);
    if (site >= 0)
        choice.site = site;
    if (choice.site != 0)
        return choice;

    // Selecting site 0 refills the sub-combo with Qzone selected.
    choice.qqSub = QQ_SUB_QZONE;
    if (text.contains(QLatin1String(Host::kTencentWeibo)))
        choice.qqSub = QQ_SUB_TENCENT_WEIBO;
    else if (text.contains(QLatin1String(Host::kQqGroup)))
        choice.qqSub = QQ_SUB_GROUP;
    return choice;
}
