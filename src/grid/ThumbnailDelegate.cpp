/*
 * Draws one thumbnail cell in layers: the style's background and selection, then the cover or a
 * grey tile with the detail text, then the caption on a translucent dark band. The row height
 * given by sizeHint leaves the room in which paint centres the picture. Nothing is kept between
 * calls; the content comes from the model index.
 */
#include "grid/ThumbnailDelegate.h"

#include "grid/GridModel.h"
#include "grid/ThumbnailQueue.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

void CThumbnailDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    // Fills opt from the model, so the caption has to be copied out before opt.text is cleared.
    initStyleOption(&opt, index);
    const QString text = opt.text;
    const QVariant cover = index.data(Qt::DecorationRole);

    // The background and the selection, without text or icon.
    opt.text.clear();
    opt.icon = {};
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    // In a row of 130 pixels the 120-pixel picture starts (130 - 120) / 2 = 5 pixels down.
    const QRect picture(option.rect.left() + kMargin, option.rect.top() + (option.rect.height() - kThumbHeight) / 2,
                        kThumbWidth, kThumbHeight);
    painter->save();
    if (cover.canConvert<QImage>()) {
        painter->drawImage(picture, cover.value<QImage>());
    } else {
        // No cover (none given, or it failed): a tile that still tells the
        // album's count and notes, not a blank.
        painter->fillRect(picture, QColor(0xe8, 0xe8, 0xe8));
        painter->setPen(QColor(0xb0, 0xb0, 0xb0));
        // The outline is drawn one pixel beyond a rectangle's right and bottom edges; shrinking it
        // keeps the frame on the tile.
        painter->drawRect(picture.adjusted(0, 0, -1, -1));
        painter->setPen(QColor(0x50, 0x50, 0x50));
        painter->setFont(option.font);
        const int bandHeight = option.fontMetrics.height() + 4;
        painter->drawText(picture.adjusted(4, 4, -4, -bandHeight), Qt::AlignCenter | Qt::TextWordWrap,
                          index.data(kDetailRole).toString());
    }
    if (!text.isEmpty()) {
        const int bandHeight = option.fontMetrics.height() + 4;
        // QRect::bottom() is top + height - 1, so the added 1 makes the band end flush with the
        // picture.
        const QRect band(picture.left(), picture.bottom() + 1 - bandHeight, picture.width(), bandHeight);
        painter->fillRect(band, QColor(0, 0, 0, 150));
        painter->setPen(Qt::white);
        painter->setFont(option.font);
        const QRect textRect = band.adjusted(3, 0, -3, 0);
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    }
    painter->restore();
}

QSize CThumbnailDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {kThumbWidth + 2 * kMargin, kThumbRowHeight};
}
