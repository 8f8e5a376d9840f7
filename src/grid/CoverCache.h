#pragma once

// The thumbnail view's decoded covers, at most a few hundred at a time. A
// cover is kept by its album position; the least recently shown one goes
// when the cache is full, and a cover shown again afterwards is decoded
// anew from the cover cache on disk. Memory stays bounded however long the
// album list is. GUI thread only.

#include <QHash>
#include <QImage>

#include <functional>
#include <list>

class CCoverCache
{
public:
    // Decoded covers kept at most: a few screens of thumbnails.
    static constexpr int kDecodedCovers = 300;

    // Decodes the cover of an album again (from the disk cache); a null
    // image when it is gone.
    using Loader = std::function<QImage(int key)>;

    explicit CCoverCache(int capacity = kDecodedCovers) : m_capacity(capacity) {}
    void SetLoader(Loader loader) { m_loader = std::move(loader); }

    void Insert(int key, const QImage &image);
    // Whether the album has a cover, decoded or not.
    bool Has(int key) const { return m_known.contains(key); }
    // The decoded cover, decoded again when it was dropped; null when none.
    const QImage *Find(int key);
    void Clear();
    int DecodedCount() const { return int(m_images.size()); }

private:
    struct Entry {
        QImage image;
        std::list<int>::iterator use;
    };
    void Evict();

    int m_capacity;
    Loader m_loader;
    QHash<int, Entry> m_images;
    std::list<int> m_uses; // most recently used first
    QHash<int, bool> m_known;
};
