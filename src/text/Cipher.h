#pragma once

// The text cipher of the texts the program stores enciphered: a repeating-key
// XOR over GBK bytes with escapes for NUL, CR and LF, written as complemented
// upper-case hexadecimal.

#include <QByteArray>
#include <QString>

// The fixed 81-character text key (162 GBK bytes); the same for enciphering
// and deciphering.
extern const QString kTextKey;

// Enciphers (upper-case hexadecimal out) or deciphers (GBK text out). A text
// is enciphered up to its first NUL character. Deciphering anything but the
// output of enciphering with the same key gives an unusable text, no error.
QString Cipher(const QString &text, bool encipher, const QString &key = kTextKey);
// encode: each byte v becomes the two hex digits of 255 - v; decode: the inverse.
QByteArray ComplementHex(const QByteArray &bytes, bool encode);
