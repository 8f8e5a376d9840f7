// The text cipher of the program's stored texts.

#include "text/Cipher.h"

#include "text/TextToolkit.h"

// An obfuscation key for the program's own texts, not a secret: 81 Chinese
// characters, 162 GBK bytes. Changing it changes every stored text.
const QString kTextKey = QStringLiteral(
    "天光初照远山青，云开雾散见江城。千帆竞渡随潮去，万卷诗书伴月明。"
    "旧友相逢多笑语，新茶共品话平生。愿将心事托流水，一路东行到海滨。"
    "春风十里花如锦，秋水长天共一色清。");

namespace {

// The byte after an escaped key byte says what the plain byte was.
constexpr char kEscapedEqual = '1'; // plain byte == key byte
constexpr char kEscapedCr = '2';    // plain byte == key byte ^ '\r'
constexpr char kEscapedLf = '3';    // plain byte == key byte ^ '\n'

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0; // malformed input gives an unusable result, not an error
}

QByteArray Encipher(const QByteArray &plain, const QByteArray &key)
{
    QByteArray out;
    out.reserve(plain.size() * 2);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const char k = key.at(i % key.size());
        const char x = char(plain.at(i) ^ k);
        if (x == 0)
            out.append(k).append(kEscapedEqual);
        else if (x == '\r')
            out.append(k).append(kEscapedCr);
        else if (x == '\n')
            out.append(k).append(kEscapedLf);
        else
            out.append(x);
    }
    return out;
}

QByteArray Decipher(const QByteArray &enciphered, const QByteArray &key)
{
    QByteArray plain;
    plain.reserve(enciphered.size());
    qsizetype keyPos = 0;
    for (qsizetype j = 0; j < enciphered.size(); ++j, ++keyPos) {
        const char k = key.at(keyPos % key.size());
        const char c = enciphered.at(j);
        if (c != k) {
            plain.append(char(c ^ k));
            continue;
        }
        // An escape; a cut-off one reads as if the terminator followed.
        const char marker = j + 1 < enciphered.size() ? enciphered.at(++j) : '\0';
        if (marker == kEscapedEqual)
            plain.append(k);
        else if (marker == kEscapedCr)
            plain.append(char(k ^ '\r'));
        else
            plain.append(char(k ^ '\n'));
    }
    return plain;
}

} // namespace

QString Cipher(const QString &text, bool encipher, const QString &key)
{
    const QByteArray keyBytes = ToGbk(key);
    if (keyBytes.isEmpty())
        return {};
    if (encipher) {
        // The texts are C strings in the stored format: a NUL ends them, and
        // a plain NUL could not be told from an escape.
        const qsizetype nul = text.indexOf(QChar(0));
        const QByteArray plain = ToGbk(nul < 0 ? QStringView(text) : QStringView(text).left(nul));
        return QString::fromLatin1(ComplementHex(Encipher(plain, keyBytes), true));
    }
    const QByteArray plain = Decipher(ComplementHex(text.toLatin1(), false), keyBytes);
    return FromCodePage(plain, CP_GBK);
}

QByteArray ComplementHex(const QByteArray &bytes, bool encode)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QByteArray out;
    if (encode) {
        out.reserve(bytes.size() * 2);
        for (const char c : bytes) {
            const uchar v = uchar(255 - uchar(c));
            out.append(kDigits[v >> 4]).append(kDigits[v & 0xF]);
        }
        return out;
    }
    out.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out.append(char((15 - HexDigit(bytes.at(i))) * 16 + (15 - HexDigit(bytes.at(i + 1)))));
    return out;
}
