#pragma once

#include <QMutex>
#include <QMutexLocker>

#include <utility>

// A field that one thread writes and another reads (the owner folder, the
// site parameters, the input text): every access is a locked copy.
template <typename T>
class Shared
{
public:
    Shared() = default;
    explicit Shared(T value) : m_value(std::move(value)) {}
    Shared(const Shared &) = delete;
    Shared &operator=(const Shared &) = delete;

    T get() const
    {
        QMutexLocker lock(&m_lock);
        return m_value;
    }
    void set(T value)
    {
        QMutexLocker lock(&m_lock);
        m_value = std::move(value);
    }
    // Runs change on the value under the lock and returns what it returns.
    template <typename F>
    auto modify(F &&change)
    {
        QMutexLocker lock(&m_lock);
        return change(m_value);
    }

private:
    mutable QMutex m_lock;
    T m_value{};
};
