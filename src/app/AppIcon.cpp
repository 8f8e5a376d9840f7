/*
 * Draws the program's pictures in code, so no image files are loaded. AppIcon and SplashPicture
 * each paint their own background and then call DrawMark, which scales the same two frames to the
 * box it is given. Both build pixmaps, so the application object must exist before they are
 * called.
 */
#include "AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kDeep(23, 74, 138);
const QColor kLight(72, 148, 214);

// A stack of two photo frames: the program's mark.
void DrawMark(QPainter &p, const QRectF &box)
{
    // All measures are shares of the box width, so the box is taken as square. The outline is w /
    // 24, which is 2 px at 48, but at least 1 px: at 16 it would be 0.67.
    const qreal w = box.width();
    p.setPen(QPen(Qt::white, qMax(1.0, w / 24)));
    p.setBrush(kLight);
    p.drawRoundedRect(QRectF(box.left() + w * 0.26, box.top() + w * 0.14, w * 0.60, w * 0.46), w * 0.05, w * 0.05);
    p.setBrush(kDeep.lighter(130));
    const QRectF front(box.left() + w * 0.12, box.top() + w * 0.34, w * 0.60, w * 0.46);
    p.drawRoundedRect(front, w * 0.05, w * 0.05);
    // Two peaks with a dip between them, placed from the front frame's edges so that they move
    // with it.
    QPainterPath hill;
    hill.moveTo(front.left() + w * 0.04, front.bottom() - w * 0.04);
    hill.lineTo(front.left() + w * 0.22, front.top() + w * 0.18);
    hill.lineTo(front.left() + w * 0.34, front.top() + w * 0.30);
    hill.lineTo(front.left() + w * 0.42, front.top() + w * 0.22);
    hill.lineTo(front.right() - w * 0.04, front.bottom() - w * 0.04);
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(hill);
}

} // namespace

QIcon AppIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kDeep);
        p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
        DrawMark(p, QRectF(0, 0, size, size));
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPixmap SplashPicture()
{
    // 320 x 200: the text rectangle (30,50)-(291,160) sits on the dark band.
    QPixmap pixmap(320, 200);
    pixmap.fill(QColor(212, 120, 120)); // the key colour: cut away
    QPainter p(&pixmap);
    // Without smoothing the corner pixels are either key colour or gradient; blended ones would
    // not match the key and would stay as a fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient background(0, 0, 0, 200);
    background.setColorAt(0, kLight);
    background.setColorAt(1, kDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(QRect(0, 0, 320, 200), 14, 14);

    p.setRenderHint(QPainter::Antialiasing);
    DrawMark(p, QRectF(248, 6, 64, 64));
    QFont title = p.font();
    title.setPixelSize(26);
    title.setBold(true);
    p.setPen(Qt::white);
    p.setFont(title);
    p.drawText(QRect(30, 10, 220, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sorvane"));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawLine(30, 46, 290, 46);
    return pixmap;
}
