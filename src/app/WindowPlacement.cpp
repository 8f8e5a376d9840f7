#include "WindowPlacement.h"

#include <algorithm>

namespace {

QPoint CentredIn(const QRect &area, QSize size)
{
    return area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
}

} // namespace

QRect PlaceInside(QSize wanted, const QRect &owner, const QRect &available)
{
    if (available.isEmpty())
        return QRect(owner.isEmpty() ? QPoint() : CentredIn(owner, wanted), wanted);
    const QSize size = wanted.boundedTo(available.size());
    QRect placed(CentredIn(owner.isEmpty() ? available : owner, size), size);
    placed.moveLeft(std::clamp(placed.left(), available.left(), available.right() - size.width() + 1));
    placed.moveTop(std::clamp(placed.top(), available.top(), available.bottom() - size.height() + 1));
    return placed;
}
