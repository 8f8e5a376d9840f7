#include "core/AlbumList.h"

#include "text/FileName.h"
#include "text/TextToolkit.h"

#include <QSet>

namespace {

// The grid shows at most this many characters of a name, and the shown name
// is the album's folder name.
constexpr qsizetype kShownName = 80;

} // namespace

int CPerList::AddPerListRecord(const ST_PERLISTRECORD &record)
{
    ST_PERLISTRECORD added = record;
    added.nImageIndex = -1;
    SanitizeFileName(added.strName, true);
    // Cut first, then made unique: two names that agree in their first 80
    // characters must still name two folders.
    added.strName = LeftWhole(added.strName, kShownName).toString();

    QMutexLocker lock(&m_lock);
    added.nListIndex = int(m_records.size());
    if (m_names.contains(added.strName)) {
        const QString base = added.strName;
        for (uint counter = 1;; ++counter) {
            const QString mark = QStringLiteral(" (%1)").arg(counter);
            const QString candidate = LeftWhole(base, kShownName - mark.size()).toString() + mark;
            if (!m_names.contains(candidate)) {
                added.strName = candidate;
                break;
            }
        }
    }
    m_names.insert(added.strName);
    m_records.append(std::move(added));
    return int(m_records.size());
}

void CPerList::ClearPerList()
{
    QMutexLocker lock(&m_lock);
    m_records.clear();
    m_names.clear();
}

int CPerList::Count() const
{
    QMutexLocker lock(&m_lock);
    return int(m_records.size());
}

ST_PERLISTRECORD CPerList::At(int position) const
{
    QMutexLocker lock(&m_lock);
    if (position < 0 || position >= m_records.size())
        return {};
    return m_records.at(position);
}

QList<ST_PERLISTRECORD> CPerList::Snapshot() const
{
    QMutexLocker lock(&m_lock);
    return m_records;
}

bool CPerList::Update(int position, const std::function<void(ST_PERLISTRECORD &)> &change)
{
    QMutexLocker lock(&m_lock);
    if (position < 0 || position >= m_records.size())
        return false;
    ST_PERLISTRECORD &record = m_records[position];
    const QString before = record.strName;
    // Runs with the lock held, and QMutex isn't recursive, so change must not call back into this
    // list or it deadlocks.
    change(record);
    if (record.strName != before) {
        m_names.remove(before);
        m_names.insert(record.strName);
    }
    return true;
}
