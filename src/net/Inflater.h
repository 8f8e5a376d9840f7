#pragma once

// A zlib or gzip stream inflated piece by piece, as it arrives: the page
// inflater (Gunzip) and downloads to a file that the server sent encoded.
// Not for callers outside src/net.

#include <QByteArrayView>

#include <functional>

#include <zlib.h>

class CInflater
{
public:
    // Takes the output; false ends the inflation (the caller's own limit).
    using Sink = std::function<bool(const char *data, qsizetype size)>;

    CInflater();
    ~CInflater();
    CInflater(const CInflater &) = delete;
    CInflater &operator=(const CInflater &) = delete;

    // Inflates the next piece of the stream into sink. False when the
    // stream is damaged or the sink refused; bytes after the end of the
    // stream are ignored.
    bool Feed(QByteArrayView bytes, const Sink &sink);
    // The stream has ended with its trailer.
    bool Complete() const { return m_ended; }

private:
    z_stream m_zs{};
    bool m_ready = false;
    bool m_ended = false;
};
