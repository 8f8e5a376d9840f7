/*
 * Turns the site table into a padded text table or a JSON object. Both forms walk the same sites
 * and rows in table order and share the lookup of the login page, so they describe the same
 * entries. They differ in wording: the text shows phrases for people, while the JSON gives fixed
 * login words and null where there is no page.
 */
#include "cli/SiteList.h"

#include "cli/JsonWriter.h"
#include "core/SiteTable.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

QString StateText(const SiteRow &row)
{
    return row.built ? QStringLiteral("works") : QStringLiteral("not yet");
}

// Looks the page up by site type and sub-type; an empty string means there is none, which the text
// shows as a dash and the JSON as null.
QString LoginPageOf(const SiteType &site, const SiteRow &row)
{
    const LoginItem *item = LoginItemFor(site.listType, row.subType);
    return item ? QString::fromUtf8(item->page) : QString();
}

// The machine words of a login need (the text words may change).
const char *LoginNeedKey(LoginNeed need)
{
    switch (need) {
    case LoginNeed::No: return "no";
    case LoginNeed::Sometimes: return "sometimes";
    case LoginNeed::Yes: return "yes";
    }
    // Reached only by a value outside the three cases; with no default label, a compiler can warn
    // when a new LoginNeed is not handled.
    return "";
}

} // namespace

QString SiteListText()
{
    QList<QStringList> lines{{QStringLiteral("--site"), QStringLiteral("sub-type"), QStringLiteral("service"),
                              QStringLiteral("login"), QStringLiteral("state"), QStringLiteral("what to type"),
                              QStringLiteral("login page")}};
    for (const SiteType &site : SiteTypes()) {
        for (const SiteRow &row : site.rows) {
            const QString page = LoginPageOf(site, row);
            lines.append({QString::fromUtf8(site.shortName), SubTypeText(row.subType),
                          QString::fromUtf8(site.service), LoginNeedText(row.login), StateText(row),
                          QString::fromUtf8(row.example), page.isEmpty() ? QStringLiteral("-") : page});
        }
    }
    // The header sets the number of columns, so no row may have more cells than it, or the index
    // below runs past the end. Each width grows from 0 to the longest cell, counted in UTF-16
    // units.
    QList<qsizetype> widths(lines.first().size(), 0);
    for (const QStringList &line : std::as_const(lines)) {
        for (qsizetype c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], line.at(c).size());
    }
    QString text;
    for (const QStringList &line : std::as_const(lines)) {
        QString out;
        // A widest cell of 9 pads its column to 11; the last column stays unpadded, so no filler
        // trails the line.
        for (qsizetype c = 0; c < line.size(); ++c)
            out += c + 1 < line.size() ? line.at(c).leftJustified(widths[c] + 2) : line.at(c);
        text += out + u'\n';
    }
    return text;
}

QString SiteListJson()
{
    JsonWriter json;
    json.BeginObject();
    json.BeginArray("sites");
    for (const SiteType &site : SiteTypes()) {
        for (const SiteRow &row : site.rows) {
            json.BeginObject();
            json.Value("site", site.listType);
            json.Value("name", QString::fromUtf8(site.shortName));
            json.Value("service", QString::fromUtf8(site.service));
            json.Value("combo", QString::fromUtf8(site.comboText));
            // A number for one sub-type; "any" or "other" for a row serving many.
            if (row.subType == kAnySubType || row.subType == kElseSubType)
                json.Value("sub_type", SubTypeText(row.subType));
            else
                json.Value("sub_type", row.subType);
            json.Value("example", QString::fromUtf8(row.example));
            json.Value("login", QString::fromLatin1(LoginNeedKey(row.login)));
            const QString page = LoginPageOf(site, row);
            if (page.isEmpty())
                json.Null("login_page");
            else
                json.Value("login_page", page);
            json.Bool("built", row.built);
            json.EndObject();
        }
    }
    json.EndArray();
    json.EndObject();
    return json.Text() + u'\n';
}
