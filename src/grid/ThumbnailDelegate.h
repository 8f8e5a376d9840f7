#pragma once

// Paints a thumbnail cell: the cover at its fixed size, the "%d.%s" text on
// a band over its lower edge. Cells without a cover show the text alone.

#include <QStyledItemDelegate>

class CThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Space between a cell's border and its picture, on each side.
    static constexpr int kMargin = 3;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
