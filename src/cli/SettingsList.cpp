/*
 * Turns the settings that ReadSiteSettings gives for each site into text or JSON. Both forms walk
 * the list in its given order and open a new block whenever the group changes, so the settings of
 * one group must stand next to each other or its block appears twice. Every site number passed in
 * must be one that FindSiteType finds.
 */
#include "cli/SettingsList.h"

#include "cli/JsonWriter.h"
#include "core/SiteSettings.h"
#include "core/SiteTable.h"

namespace {

const char *GroupTitle(const QString &group)
{
    // Any group other than download and naming gets the options heading; the JSON form uses the
    // group's own name as its key.
    if (group == QLatin1String("download"))
        return "download parameters";
    if (group == QLatin1String("naming"))
        return "naming";
    return "options";
}

QString ShownValue(const SiteSetting &setting)
{
    return setting.kind == SettingKind::Text ? JsonWriter::Quoted(setting.value) : setting.value;
}

void SiteJson(JsonWriter &json, const SoftData &data, int site, const char *key)
{
    const SiteType *type = FindSiteType(site);
    json.BeginObject(key);
    json.Value("site", site);
    json.Value("name", QString::fromUtf8(type->shortName));
    json.Value("service", QString::fromUtf8(type->service));
    QString group;
    const QList<SiteSetting> settings = ReadSiteSettings(data, site);
    for (const SiteSetting &s : settings) {
        // Closes the previous group's block first; the empty start value means none is open yet.
        // Groups download, download, naming give one close here and one after the loop.
        if (s.group != group) {
            if (!group.isEmpty())
                json.EndObject();
            group = s.group;
            json.BeginObject(group.toUtf8().constData());
        }
        const QByteArray name = s.key.toUtf8();
        switch (s.kind) {
        case SettingKind::Number: json.Value(name.constData(), s.value.toLongLong()); break;
        case SettingKind::Text:
        case SettingKind::Choice: json.Value(name.constData(), s.value); break;
        case SettingKind::Switch:
            json.BeginObject(name.constData());
            json.Bool("on", s.value == QLatin1String("on"));
            json.Bool("offered", s.offered);
            json.Value("label", s.about);
            json.EndObject();
            break;
        }
    }
    // With no settings at all, no group was opened and none may be closed.
    if (!group.isEmpty())
        json.EndObject();
    json.EndObject();
}

} // namespace

QString SettingsText(const SoftData &data, const QList<int> &sites)
{
    QString text;
    for (int site : sites) {
        const SiteType *type = FindSiteType(site);
        if (!text.isEmpty())
            text += u'\n';
        text += QStringLiteral("%1 (--site %2, %3)\n")
                    .arg(QString::fromUtf8(type->shortName))
                    .arg(site)
                    .arg(QString::fromUtf8(type->service));
        QString group;
        const QList<SiteSetting> settings = ReadSiteSettings(data, site);
        for (const SiteSetting &s : settings) {
            if (s.group != group) {
                group = s.group;
                text += QStringLiteral("  %1\n").arg(QLatin1String(GroupTitle(group)));
            }
            QString about = s.about;
            if (!s.offered)
                about += QStringLiteral(" (not offered for this site)");
            const QString pair = s.key + u'=' + ShownValue(s);
            // A pair such as fix-order=on has 12 characters and gets 18 spaces; one longer than 30
            // is not cut and pushes its description right.
            text += QStringLiteral("    %1  %2\n").arg(pair.leftJustified(30), about);
        }
    }
    return text;
}

QString SettingsJson(const SoftData &data, const QList<int> &sites, bool oneSite)
{
    JsonWriter json;
    // Without oneSite, a single site still comes inside a sites array, and an empty list gives an
    // empty array.
    if (oneSite && sites.size() == 1) {
        SiteJson(json, data, sites.first(), nullptr);
    } else {
        json.BeginObject();
        json.BeginArray("sites");
        for (int site : sites)
            SiteJson(json, data, site, nullptr);
        json.EndArray();
        json.EndObject();
    }
    return json.Text() + u'\n';
}
