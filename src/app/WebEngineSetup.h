#pragma once

// What the embedded browser's engine needs before QApplication exists: its
// sandbox switched off only for root (Chromium refuses to run sandboxed as
// root), quiet flags for a machine that must not phone home, and the
// connect-to mapping turned into host-resolver rules so that the login
// browser reaches the same servers as the fetcher.

#include <QString>
#include <QStringList>

// Chromium's --host-resolver-rules value for connect-to entries
// "HOST:PORT:CONNECT-HOST:CONNECT-PORT" (empty HOST or PORT: any); empty when
// no entry can be expressed. The Host header stays the page's own.
QString HostResolverRules(const QStringList &connectTo);

// The engine's flag line: what the user set, followed by ours.
QString ChromiumFlags(const QString &userFlags, const QStringList &connectTo);

// Sets QTWEBENGINE_CHROMIUM_FLAGS (and QTWEBENGINE_DISABLE_SANDBOX when the
// process runs as root). Call once, before QApplication is created.
void PrepareWebEngineEnvironment(const QStringList &connectTo);

// The connect-to entries of SORVANE_CONNECT_TO (comma-separated).
QStringList ConnectToFromEnvironment();
