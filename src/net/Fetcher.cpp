#include "net/Fetcher.h"
// Placeholder until the fetcher lands.
bool Fetch(CUrlSource &s, const CUrlRequest &, int) { s.body.clear(); s.gzip = false; return false; }
bool FetchWithRetry(const CUrlRequest &, CUrlSource &s, int) { s.body.clear(); return false; }
QString GetText(const CUrlSource &, int) { return {}; }
QString GetCookie(const QString &) { return {}; }
QString ResolveHost(const QString &) { return {}; }
QByteArray Gunzip(const QByteArray &, bool *complete) { if (complete) *complete = false; return {}; }
