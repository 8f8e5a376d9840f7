#include "net/Fetcher.h"
#include "net/Inflater.h"

namespace {

constexpr int kBlock = 8192;
// 15 + 32: a zlib or a gzip header is recognised by itself.
constexpr int kWindowBits = 47;

} // namespace

CInflater::CInflater()
{
    m_ready = inflateInit2(&m_zs, kWindowBits) == Z_OK;
}

CInflater::~CInflater()
{
    if (m_ready)
        inflateEnd(&m_zs);
}

bool CInflater::Feed(QByteArrayView bytes, const Sink &sink)
{
    if (!m_ready)
        return false;
    if (m_ended)
        return true;
    m_zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    m_zs.avail_in = uInt(bytes.size());
    char block[kBlock];
    do {
        m_zs.next_out = reinterpret_cast<Bytef *>(block);
        m_zs.avail_out = kBlock;
        const int rc = inflate(&m_zs, Z_NO_FLUSH);
        const int produced = kBlock - int(m_zs.avail_out);
        if (produced > 0 && !sink(block, produced))
            return false;
        if (rc == Z_STREAM_END) {
            m_ended = true;
            return true;
        }
        // Z_BUF_ERROR: no progress without more input; anything else but
        // Z_OK is a damaged stream.
        if (rc == Z_BUF_ERROR)
            return true;
        if (rc != Z_OK)
            return false;
    } while (m_zs.avail_in > 0 || m_zs.avail_out == 0);
    return true;
}

QByteArray Gunzip(const QByteArray &bytes, bool *complete, bool *tooLarge)
{
    if (complete)
        *complete = false;
    if (tooLarge)
        *tooLarge = false;
    QByteArray out;
    bool overCap = false;
    CInflater inflater;
    inflater.Feed(bytes, [&out, &overCap](const char *data, qsizetype size) {
        // A few hundred kilobytes can inflate to gigabytes: stop at the cap.
        if (out.size() + size > kMaxReplyBytes) {
            out.append(data, qsizetype(kMaxReplyBytes - out.size()));
            overCap = true;
            return false;
        }
        out.append(data, size);
        return true;
    });
    if (complete)
        *complete = inflater.Complete() && !overCap;
    if (tooLarge)
        *tooLarge = overCap;
    return out;
}
