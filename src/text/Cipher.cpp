#include "text/Cipher.h"
// Placeholder until the cipher lands.
const QString kTextKey;
QString Cipher(const QString &text, bool, const QString &) { return text; }
QByteArray ComplementHex(const QByteArray &b, bool) { return b; }
