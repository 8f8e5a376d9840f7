#pragma once

// Helpers every fuzz target shares: the input taken apart piece by piece,
// and a scratch folder of the process for the loaders that read files.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

// Takes the fuzzer's bytes from the front: small choices first, the rest
// as the text under test.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(reinterpret_cast<const char *>(data)), m_size(size) {}

    // The next byte; 0 once the input is used up.
    uint8_t Byte()
    {
        if (m_pos >= m_size)
            return 0;
        return uint8_t(m_data[m_pos++]);
    }
    // The bytes up to the next separator (or the end); the separator is used up.
    QByteArray Piece(char separator)
    {
        const size_t start = m_pos;
        const void *found = std::memchr(m_data + m_pos, separator, m_size - m_pos);
        m_pos = found ? size_t(static_cast<const char *>(found) - m_data) : m_size;
        QByteArray piece(m_data + start, qsizetype(m_pos - start));
        if (m_pos < m_size)
            ++m_pos;
        return piece;
    }
    // Everything not taken yet.
    QByteArray Rest()
    {
        QByteArray rest(m_data + m_pos, qsizetype(m_size - m_pos));
        m_pos = m_size;
        return rest;
    }
    bool AtEnd() const { return m_pos >= m_size; }

private:
    const char *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A folder of this process, removed when it ends ("/dev/shm" when there is
// one: the loaders read a file per input). Ends with '/'.
const QString &ScratchFolder();
// Writes bytes to ScratchFolder() + name, replacing the file; its path.
QString WriteScratchFile(const QString &name, QByteArrayView bytes);

// Stops the run with a message when a property does not hold: libFuzzer
// keeps the input as a crash.
[[noreturn]] void FuzzFail(const char *what, const QString &detail = {});
#define FUZZ_CHECK(condition, detail) \
    do {                              \
        if (!(condition))             \
            FuzzFail(#condition, detail); \
    } while (0)
