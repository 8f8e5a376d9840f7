#include "grid/CoverCache.h"

void CCoverCache::Insert(int key, const QImage &image)
{
    if (image.isNull())
        return;
    m_known.insert(key, true);
    auto found = m_images.find(key);
    if (found != m_images.end()) {
        found->image = image;
        m_uses.splice(m_uses.begin(), m_uses, found->use);
        return;
    }
    m_uses.push_front(key);
    m_images.insert(key, {image, m_uses.begin()});
    Evict();
}

const QImage *CCoverCache::Find(int key)
{
    auto found = m_images.find(key);
    if (found != m_images.end()) {
        m_uses.splice(m_uses.begin(), m_uses, found->use);
        return &found->image;
    }
    if (!m_known.contains(key) || !m_loader)
        return nullptr;
    const QImage image = m_loader(key);
    if (image.isNull()) {
        m_known.remove(key); // gone from the disk: shown as text from now on
        return nullptr;
    }
    Insert(key, image);
    return &m_images.find(key)->image;
}

void CCoverCache::Clear()
{
    m_images.clear();
    m_uses.clear();
    m_known.clear();
}

void CCoverCache::Evict()
{
    while (int(m_images.size()) > m_capacity) {
        m_images.remove(m_uses.back());
        m_uses.pop_back();
    }
}
