#include "grid/GridModel.h"

// The image list is left alone, so covers outlive a change of view.
void CGridModel::Reset(int fixedRows, int columns)
{
    beginResetModel();
    m_fixedRows = fixedRows;
    m_columns = columns;
    m_rows.clear();
    for (int r = 0; r < fixedRows; ++r)
        m_rows.append(QList<GridCell>(columns));
    endResetModel();
}

int CGridModel::AppendRow()
{
    const int row = GridRowCount();
    if (row < m_fixedRows) { // a fixed row: not shown as a data row
        m_rows.append(QList<GridCell>(m_columns));
        return row;
    }
    // The view counts without fixed rows: with one of them, grid row 3 is inserted as view row 2.
    beginInsertRows({}, row - m_fixedRows, row - m_fixedRows);
    m_rows.append(QList<GridCell>(m_columns));
    endInsertRows();
    return row;
}

const GridCell &CGridModel::Cell(int row, int column) const
{
    // Static, so that the returned reference stays valid for positions outside the grid.
    static const GridCell empty;
    if (row < 0 || row >= GridRowCount() || column < 0 || column >= m_columns)
        return empty;
    return m_rows[row][column];
}

void CGridModel::SetCell(int row, int column, GridCell cell)
{
    if (row < 0 || row >= GridRowCount() || column < 0 || column >= m_columns)
        return;
    m_rows[row][column] = std::move(cell);
    if (row < m_fixedRows) {
        // A fixed row has no model index; the header is told to read its text again.
        emit headerDataChanged(Qt::Horizontal, column, column);
    } else {
        const QModelIndex changed = IndexOf(row, column);
        emit dataChanged(changed, changed);
    }
}

int CGridModel::AddImage(int key, const QImage &image)
{
    m_covers.Insert(key, image);
    return key;
}

const QImage *CGridModel::Image(int key) const
{
    return key >= 0 ? m_covers.Find(key) : nullptr;
}

int CGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : GridRowCount() - m_fixedRows;
}

int CGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant CGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const GridCell &cell = Cell(GridRow(index), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::ToolTipRole:
        return m_fixedRows == 0 && !cell.text.isEmpty() ? QVariant(cell.text) : QVariant();
    case Qt::DecorationRole:
        if (const QImage *image = Image(cell.image))
            return *image;
        return {};
    case Qt::UserRole:
        return cell.data;
    case kDetailRole:
        return cell.detail;
    default:
        return {};
    }
}

QVariant CGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || m_fixedRows == 0)
        return {};
    return Cell(0, section).text;
}

Qt::ItemFlags CGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
