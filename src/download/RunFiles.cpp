/*
 * One mutex guards three tables: case-folded claimed paths, saved paths, and album folders by
 * position. Each test and its insert share one lock, so of two threads asking for the same path
 * one gets true.
 */
#include "download/RunFiles.h"

bool CRunFiles::Claim(const QString &path)
{
    std::lock_guard lock(m_lock);
    const QString key = path.toCaseFolded();
    if (m_claimed.contains(key))
        return false;
    m_claimed.insert(key);
    return true;
}

bool CRunFiles::IsClaimed(const QString &path) const
{
    std::lock_guard lock(m_lock);
    return m_claimed.contains(path.toCaseFolded());
}

bool CRunFiles::ClaimFolder(const QString &folder, int position)
{
    std::lock_guard lock(m_lock);
    // The same position may ask again and still gets true.
    const auto found = m_folders.constFind(folder);
    if (found != m_folders.constEnd())
        return *found == position;
    m_folders.insert(folder, position);
    return true;
}

bool CRunFiles::BeginSave(const QString &path)
{
    std::lock_guard lock(m_lock);
    if (m_saved.contains(path))
        return false;
    m_saved.insert(path);
    return true;
}

void CRunFiles::CancelSave(const QString &path)
{
    std::lock_guard lock(m_lock);
    m_saved.remove(path);
}

void CRunFiles::MoveSaved(const QString &from, const QString &to)
{
    std::lock_guard lock(m_lock);
    if (m_saved.remove(from))
        m_saved.insert(to);
    // Claimed even when from was not saved; the old name stays claimed too.
    m_claimed.insert(to.toCaseFolded());
}
