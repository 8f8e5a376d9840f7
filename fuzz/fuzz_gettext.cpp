// A reply's body made text: inflation of gzip and zlib streams (capped),
// the start and end markers, the code pages and the entities.
// Input: a byte of text flags, a byte of choices (gzip, a GBK charset
// header), start and end markers ending in 0x01, then the body.

#include "FuzzInput.h"
#include "net/Fetcher.h"

#include <zlib.h>

namespace {

// The body compressed as a site would send it, so that the inflater sees
// whole streams as well as the fuzzer's broken ones.
QByteArray Deflated(const QByteArray &bytes)
{
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&zs, uLong(bytes.size()))) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    zs.avail_in = uInt(bytes.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const int flags = in.Byte();
    const uint8_t choices = in.Byte();
    CUrlSource source;
    source.startMarker = in.Piece('\x01');
    source.endMarker = in.Piece('\x01');
    source.body = in.Rest();
    source.gzip = choices & 1;
    if (choices & 2)
        source.body = Deflated(source.body);
    if (choices & 4)
        source.rawHeaders = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=GBK\r\n");

    bool ok = false;
    const QString text = GetText(source, flags, &ok);
    FUZZ_CHECK(ok || text.isEmpty(), text);

    bool complete = false;
    bool tooLarge = false;
    const QByteArray inflated = Gunzip(source.body, &complete, &tooLarge);
    FUZZ_CHECK(inflated.size() <= kMaxReplyBytes, QString::number(inflated.size()));
    FUZZ_CHECK(!(complete && tooLarge), QString());
    return 0;
}
