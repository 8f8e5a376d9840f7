#include "core/Recognition.h"

#include "core/SiteTable.h"

#include <iterator>

namespace {

constexpr char kHttp[] = "http://";
constexpr char kHttps[] = "https://";

} // namespace

QString HttpForm(const QString &text)
{
    if (!text.startsWith(QLatin1String(kHttps), Qt::CaseInsensitive))
        return text;
    return QLatin1String(kHttp) + text.mid(qsizetype(std::size(kHttps)) - 1);
}

int SiteTypeOfAddress(const QString &text)
{
    // Plain substring tests in the site table's order, not anchored to the
    // host: a domain that stands only in a query counts too. A match at the
    // very first character does not (an address starts with its scheme).
    for (const SiteType &site : SiteTypes()) {
        for (const char *domain : site.domains) {
            if (text.indexOf(QLatin1String(domain)) > 0)
                return site.listType;
        }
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
    for (const SubTypeDomain &entry : FindSiteType(0)->subTypeDomains) {
        if (text.contains(QLatin1String(entry.domain))) {
            choice.qqSub = entry.subType;
            break;
        }
    }
    return choice;
}
