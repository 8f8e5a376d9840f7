#include "net/Fetcher.h"

#include <zlib.h>

QByteArray Gunzip(const QByteArray &bytes, bool *complete, bool *tooLarge)
{
    constexpr int kBlock = 8192;
    // 15 + 32: a zlib or a gzip header is recognised by itself.
    constexpr int kWindowBits = 47;

    if (complete)
        *complete = false;
    if (tooLarge)
        *tooLarge = false;
    QByteArray out;
    z_stream zs{};
    if (inflateInit2(&zs, kWindowBits) != Z_OK)
        return out;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    zs.avail_in = uInt(bytes.size());
    char block[kBlock];
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef *>(block);
        zs.avail_out = kBlock;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const int produced = kBlock - int(zs.avail_out);
        // A few hundred kilobytes can inflate to gigabytes: stop at the cap.
        if (out.size() + produced > kMaxReplyBytes) {
            out.append(block, qsizetype(kMaxReplyBytes - out.size()));
            if (tooLarge)
                *tooLarge = true;
            break;
        }
        out.append(block, produced);
        if (rc == Z_STREAM_END) {
            if (complete)
                *complete = true;
            break;
        }
        // Z_BUF_ERROR: no progress possible (input ended early); anything
        // else but Z_OK is a damaged stream. Keep what came out either way.
        if (rc != Z_OK)
            break;
    }
    inflateEnd(&zs);
    return out;
}
