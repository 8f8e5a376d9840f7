#pragma once

// The grid's cells as the view shows them. Rows are kept the way the grid
// counts them: in the list view row 0 is the fixed header row (shown by the
// view's horizontal header, not as a data row); the thumbnail view has no
// fixed row. The model also holds the thumbnail covers, by album position.

#include "grid/CoverCache.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QList>
#include <QString>

struct GridCell {
    QString text;
    int data = -1;  // album position; -1 for cells without one
    int image = -1; // the cover's key (its album position); -1 for none
    // Thumbnail view: what a tile without a cover shows. The explicit "{}"
    // lets cells be written as {text} or {text, position} without warnings.
    QString detail{};
};

// The role of GridCell::detail.
inline constexpr int kDetailRole = Qt::UserRole + 1;

class CGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Empties the grid to fixedRows rows (each of empty cells) and columns.
    void Reset(int fixedRows, int columns);
    int FixedRows() const { return m_fixedRows; }
    int GridRowCount() const { return int(m_rows.size()); }
    // Appends an empty grid row; returns its index.
    int AppendRow();
    const GridCell &Cell(int row, int column) const;
    void SetCell(int row, int column, GridCell cell);

    // The covers: known while the album list stays, a few hundred of them
    // decoded at a time (CCoverCache); returns the cover's key.
    int AddImage(int key, const QImage &image);
    void ClearImages() { m_covers.Clear(); }
    void SetCoverLoader(CCoverCache::Loader loader) { m_covers.SetLoader(std::move(loader)); }
    bool HasImage(int key) const { return m_covers.Has(key); }
    // The decoded cover; a dropped one is decoded again.
    const QImage *Image(int key) const;
    int DecodedImages() const { return m_covers.DecodedCount(); }

    int GridRow(const QModelIndex &index) const { return index.row() + m_fixedRows; }
    QModelIndex IndexOf(int gridRow, int column) const { return index(gridRow - m_fixedRows, column); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    int m_fixedRows = 0;
    int m_columns = 0;
    QList<QList<GridCell>> m_rows;
    // Painting decodes dropped covers again: the cache changes on reads.
    mutable CCoverCache m_covers;
};
