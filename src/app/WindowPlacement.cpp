#include "WindowPlacement.h"

#include <algorithm>

QRect PlaceInside(QSize wanted, const QRect &owner, const QRect &available)
{
    if (available.isEmpty())
        return QRect(owner.isEmpty() ? QPoint() : owner.center() - QPoint(wanted.width() / 2, wanted.height() / 2),
                     wanted);
    const QSize size = wanted.boundedTo(available.size());
    const QPoint centre = owner.isEmpty() ? available.center() : owner.center();
    QRect placed(centre - QPoint(size.width() / 2, size.height() / 2), size);
    placed.moveLeft(std::clamp(placed.left(), available.left(), available.right() - size.width() + 1));
    placed.moveTop(std::clamp(placed.top(), available.top(), available.bottom() - size.height() + 1));
    return placed;
}
