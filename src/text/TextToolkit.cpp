#include "text/TextToolkit.h"
// Placeholder until the toolkit lands.
QString CutBetween(QString &, QStringView, QStringView, int) { return {}; }
qsizetype SkipPast(QString &, QStringView, bool) { return -1; }
qsizetype TruncateAt(QString &, QStringView) { return -1; }
QString TextBefore(const QString &, QStringView) { return {}; }
qsizetype CountOf(QStringView, QStringView) { return 0; }
qsizetype SplitBy(const QString &, QStringView, QStringList &p) { p.clear(); return 0; }
QString UnescapeUnicode(const QString &t) { return t; }
void DecodeHtmlEntities(QString &) {}
QString StripTags(const QString &t) { return t; }
void ReplacePairs(QString &, const QString &, const QString &) {}
QString UrlDecode(const QString &t, bool) { return t; }
QByteArray ToGbk(QStringView t) { return t.toUtf8(); }
QByteArray ToCodePage(QStringView t, int) { return t.toUtf8(); }
QString FromCodePage(QByteArrayView b, int) { return QString::fromUtf8(b); }
bool IsUtf8(QByteArrayView) { return false; }
QString RandomFraction() { return QStringLiteral("0.5000000000000000\n"); }
bool WriteUtf16File(const QString &, const QString &, QByteArrayView) { return false; }
