// The shared cookie store: libcurl's cookie engine in the session's share
// holds the cookies every fetch sends and receives; this file adds the
// browser-like persistence ("cookies.txt" in the settings folder) and the
// calls the front ends use. Cookie values are never logged.

#include "net/CookieLines.h"
#include "net/NetSession.h"
#include "net/SessionPrivate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <mutex>

namespace {

constexpr char kCookieFileName[] = "cookies.txt";
constexpr char kFileHeader[] = "# Netscape HTTP Cookie File\n"
                               "# Written by Sorvane. Persistent cookies only; edit at your own risk.\n\n";

// Serialises writes of the cookie file and remembers what it holds, so a
// reply that sets the same cookie again does not rewrite it.
std::mutex g_fileMutex;
QByteArray g_lastWritten;

qint64 Now()
{
    return QDateTime::currentSecsSinceEpoch();
}

bool SendLine(const QByteArray &line)
{
    CurlEasy h = Net::Internal::NewShareHandle();
    return h && curl_easy_setopt(h.get(), CURLOPT_COOKIELIST, line.constData()) == CURLE_OK;
}

QList<NetCookie> ListAll()
{
    QList<NetCookie> cookies;
    CurlEasy h = Net::Internal::NewShareHandle();
    curl_slist *raw = nullptr;
    if (!h || curl_easy_getinfo(h.get(), CURLINFO_COOKIELIST, &raw) != CURLE_OK)
        return cookies;
    const CurlSlist list(raw);
    const qint64 now = Now();
    for (const curl_slist *l = list.get(); l; l = l->next) {
        std::optional<NetCookie> c = ParseCookieLine(l->data);
        if (c && (c->expires == 0 || c->expires > now))
            cookies.append(*c);
    }
    return cookies;
}

QString CookieFilePath(const QString &dir)
{
    return QDir(dir).filePath(QLatin1String(kCookieFileName));
}

// The file's text for the persistent cookies held now, in a stable order.
QByteArray PersistentText(const QList<NetCookie> &cookies)
{
    QList<QByteArray> lines;
    for (const NetCookie &c : cookies) {
        if (c.expires > 0) {
            const QByteArray line = FormatCookieLine(c);
            if (!line.isEmpty())
                lines.append(line);
        }
    }
    std::sort(lines.begin(), lines.end());
    QByteArray text = kFileHeader;
    for (const QByteArray &line : lines)
        text += line + '\n';
    return text;
}

bool WriteCookieFile(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Owner-only before a single byte of a cookie is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

namespace Net::Internal {

bool PersistCookies()
{
    const QString dir = Net::SettingsDir();
    if (dir.isEmpty())
        return true;
    std::lock_guard lock(g_fileMutex);
    const QByteArray text = PersistentText(ListAll());
    if (text == g_lastWritten)
        return true;
    if (!WriteCookieFile(CookieFilePath(dir), text))
        return false;
    g_lastWritten = text;
    return true;
}

bool LoadCookieFile(const QString &settingsDir, int *refused)
{
    std::lock_guard lock(g_fileMutex);
    SendLine("ALL");
    const QString path = CookieFilePath(settingsDir);
    QFile file(path);
    bool ok = true;
    CookieBudget budget;
    if (file.exists()) {
        // A file another program left readable to others holds logins too.
        const QFile::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        if (file.permissions() & others)
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ok = file.open(QIODevice::ReadOnly);
        while (ok && !file.atEnd()) {
            const std::optional<NetCookie> c = ParseCookieLine(file.readLine());
            if (c && budget.Take(*c))
                SendLine(FormatCookieLine(*c));
        }
    }
    g_lastWritten = PersistentText(ListAll());
    // The refused cookies leave the file, so they are reported once.
    if (ok && budget.Refused() > 0)
        WriteCookieFile(path, g_lastWritten);
    if (refused)
        *refused = budget.Refused();
    return ok;
}

} // namespace Net::Internal

namespace Net {

bool AddCookie(const NetCookie &cookie)
{
    NetCookie c = cookie;
    // The engine keeps an expired cookie until its next clean-up; an expiry
    // in the past must remove the cookie, so it goes in as "long expired".
    if (c.expires < 0)
        c.expires = 1;
    if (CookieTooLarge(c))
        return false;
    const QByteArray line = FormatCookieLine(c);
    if (line.isEmpty() || !SendLine(line))
        return false;
    Internal::PersistCookies();
    return true;
}

int ImportCookieFile(const QString &path, int *refused)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int taken = 0;
    const qint64 now = Now();
    CookieBudget budget;
    while (!file.atEnd()) {
        const std::optional<NetCookie> c = ParseCookieLine(file.readLine());
        if (c && (c->expires == 0 || c->expires > now) && budget.Take(*c) && SendLine(FormatCookieLine(*c)))
            ++taken;
    }
    Internal::PersistCookies();
    if (refused)
        *refused = budget.Refused();
    return taken;
}

QList<NetCookie> Cookies()
{
    return ListAll();
}

bool RemoveCookie(const QString &domain, const QString &path, const QString &name)
{
    const QString host = domain.startsWith(QLatin1Char('.')) ? domain.mid(1).toLower() : domain.toLower();
    const QList<NetCookie> all = ListAll();
    bool removed = false;
    for (NetCookie c : all) {
        if (c.domain == host && c.path == path && c.name == name) {
            c.expires = 1; // replaces the held cookie with one long expired
            removed = SendLine(FormatCookieLine(c)) || removed;
        }
    }
    if (removed)
        Internal::PersistCookies();
    return removed;
}

void ClearCookies()
{
    SendLine("ALL");
    Internal::PersistCookies();
}

bool FlushCookies()
{
    return Internal::PersistCookies();
}

} // namespace Net
