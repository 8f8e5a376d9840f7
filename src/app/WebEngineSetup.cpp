/*
 * Turns connect-to entries into the environment variables that the embedded browser engine reads
 * when it starts. ChromiumFlags() joins the user's flags, the fixed ones and the mapping that
 * HostResolverRules() makes from the entries, and PrepareWebEngineEnvironment() writes the result
 * back. The only state is the process environment.
 */
#include "WebEngineSetup.h"

#include <QtGlobal>

#include <unistd.h>

namespace {

// The browser must not reach out on its own on a closed machine.
constexpr char kQuietFlags[] =
    "--disable-background-networking --disable-component-update --no-first-run";

// "[HOST]:[PORT]:CONNECT-HOST:CONNECT-PORT", IPv6 hosts in brackets.
QStringList SplitConnectTo(const QString &entry)
{
    QStringList parts;
    QString current;
    bool inBrackets = false;
    for (QChar c : entry) {
        if (c == u'[')
            inBrackets = true;
        else if (c == u']')
            inBrackets = false;
        // A colon inside brackets belongs to the host: "[x::y]:443:b:8443" splits into "[x::y]",
        // "443", "b" and "8443".
        if (c == u':' && !inBrackets) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

} // namespace

QString HostResolverRules(const QStringList &connectTo)
{
    QStringList rules;
    for (const QString &raw : connectTo) {
        const QStringList parts = SplitConnectTo(raw.trimmed());
        // An entry that does not fit is left out without a message; the others still count.
        if (parts.size() != 4 || parts[2].isEmpty())
            continue;
        const QString host = parts[0].isEmpty() ? QStringLiteral("*") : parts[0];
        // "a:443:b:8443" becomes "MAP a:443 b:8443", and "::b:" becomes "MAP * b".
        const QString pattern = parts[1].isEmpty() ? host : host + u':' + parts[1];
        QString target = parts[2];
        if (!parts[3].isEmpty())
            target += u':' + parts[3];
        rules << QStringLiteral("MAP %1 %2").arg(pattern, target);
    }
    return rules.join(QStringLiteral(", "));
}

QString ChromiumFlags(const QString &userFlags, const QStringList &connectTo)
{
    QString flags = userFlags.trimmed();
    if (!flags.isEmpty())
        flags += u' ';
    flags += QLatin1String(kQuietFlags);
    const QString rules = HostResolverRules(connectTo);
    if (!rules.isEmpty())
        flags += QStringLiteral(" --host-resolver-rules=\"%1\"").arg(rules);
    return flags;
}

void PrepareWebEngineEnvironment(const QStringList &connectTo)
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The same variable is read and then written, so a second call would append the flags again.
    const QString user = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", ChromiumFlags(user, connectTo).toUtf8());
}

QStringList ConnectToFromEnvironment()
{
    QStringList entries;
    const QStringList raw = qEnvironmentVariable("SORVANE_CONNECT_TO").split(u',', Qt::SkipEmptyParts);
    for (const QString &entry : raw) {
        if (!entry.trimmed().isEmpty())
            entries << entry.trimmed();
    }
    return entries;
}
