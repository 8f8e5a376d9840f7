#pragma once

// Where a window goes: never larger than the screen's available area, and
// inside it, centred over the window it belongs to.

#include <QRect>
#include <QSize>

// wanted, cut down to what available holds, centred over owner (or over
// available when owner is empty), then moved wholly inside available.
QRect PlaceInside(QSize wanted, const QRect &owner, const QRect &available);
