// sorvane-encipher: enciphers a text with the program's text key, so that a
// new stored text can be added to src/core/StoredTexts.cpp.
//
//   sorvane-encipher TEXT...     each argument enciphered, one line each
//   sorvane-encipher             the UTF-8 text on stdin enciphered as a whole
//   sorvane-encipher -d HEX...   deciphered again, to check a stored text

#include "text/Cipher.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

void PrintLine(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    if (!args.isEmpty() && (args.first() == u"-h" || args.first() == u"--help")) {
        std::fputs("usage: sorvane-encipher [TEXT...]   (stdin when no TEXT)\n"
                   "       sorvane-encipher -d HEX...\n",
                   stdout);
        return 0;
    }
    const bool decipher = !args.isEmpty() && args.first() == u"-d";
    if (decipher) {
        args.removeFirst();
        if (args.isEmpty()) {
            std::fputs("sorvane-encipher: -d needs the enciphered texts\n", stderr);
            return 2;
        }
    }

    if (args.isEmpty()) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            std::fputs("sorvane-encipher: cannot read stdin\n", stderr);
            return 1;
        }
        QString text = QString::fromUtf8(in.readAll());
        // A line break typed at the end of the input is not part of the text.
        if (text.endsWith(u'\n'))
            text.chop(text.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
        args.append(text);
    }
    for (const QString &text : std::as_const(args))
        PrintLine(Cipher(text, !decipher));
    return 0;
}
