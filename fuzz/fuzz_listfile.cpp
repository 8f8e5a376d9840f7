// get-list's list file: any bytes (UTF-8, GBK, UTF-16 with a byte-order
// mark, broken lines) read into addresses, and the file names made of them.
// Input: the file.

#include "FuzzInput.h"
#include "download/GetList.h"
#include "download/PhotoNaming.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = WriteScratchFile(QStringLiteral("list.lst"),
                                          QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    QStringList urls;
    QString error;
    FUZZ_CHECK(ReadListFile(path, urls, &error), error);
    for (const QString &url : std::as_const(urls)) {
        FUZZ_CHECK(!url.isEmpty() && url == url.trimmed(), url);
        FUZZ_CHECK(!url.contains(u'\n'), url);
    }
    // Every address gets a name of its own inside the save folder. Names are
    // made unique by trying "(1)", "(2)", ... in turn, so a long list of one
    // name costs time quadratic in its length: the first lines say enough.
    const QStringList first = urls.mid(0, 64);
    const QStringList names = ListFileNames(first, ScratchFolder() + QStringLiteral("save/"));
    FUZZ_CHECK(names.size() == first.size(), QString::number(names.size()));
    QSet<QString> seen;
    for (const QString &name : names) {
        FUZZ_CHECK(IsSafeFileName(name), name);
        FUZZ_CHECK(!seen.contains(name.toCaseFolded()), name);
        seen.insert(name.toCaseFolded());
    }
    return 0;
}
