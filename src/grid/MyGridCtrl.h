#pragma once

// The album grid: the albums of the core's list, either as a
// list (one row per album) or as thumbnails (six covers per row). The main
// window embeds one and calls only this API, always on the GUI thread.
//
// Grid rows are counted the way the export and the search count them: in
// the list view row 0 is the header row, the albums start at row 1; the
// thumbnail view has no header, album i sits in row i / 6, column i % 6.

#include "core/AlbumRecord.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <memory>

class QAbstractItemDelegate;
class QImage;
class CDlgFind;
class CGridModel;
class CVantrelCore;
struct ThumbnailJob;
struct ThumbnailQueue;

class CMyGridCtrl : public QTableView
{
    Q_OBJECT

public:
    explicit CMyGridCtrl(QWidget *parent = nullptr);
    ~CMyGridCtrl() override;

    // The core whose album list the grid shows (its album list, settings
    // folder for the cover cache). Set once, before albums are shown.
    void SetCore(std::shared_ptr<CVantrelCore> core);

    // --- Grid setup and rows ------------------------------------------------
    // The grid setup: empties the grid to the layout of the current view
    // (list: the header row; thumbnails: no rows) and emits selectAllReset().
    void SetupGrid();
    // A new album list starts: the grid setup, and the thumbnails are dropped.
    void ClearAlbums();
    // One album of the core's list (the name is already cut to 80). List
    // view: a row unless the filter hides it; thumbnail view: the cell, its
    // cover fetched on the thumbnail thread.
    void ShowAlbum(int position, const ST_PERLISTRECORD &record);
    // The list thread has added its last album.
    void RefreshAlbums();

    // --- Selection ---------------------------------------------------------
    // The selected album positions in grid order (list: rows top to bottom;
    // thumbnails: cells row by row, left to right); positions that are not
    // in the album list are skipped.
    QList<int> SelectedAlbums() const;
    // The select-all box: ticked selects every album, cleared clears
    // the selection and the focus cell.
    void SetAllSelected(bool ticked);

    // --- Thumbnail view ----------------------------------------------------
    bool IsThumbnailMode() const { return m_bThumbnails; }
    // The thumbnail thread state: 0 idle, 1 running, 2 stop requested.
    int ThumbnailState() const;
    // The thumbnail switch. Returns whether the view was switched;
    // when the thumbnail thread still runs it asks "模式转换未完成,是否中断?"
    // and returns false either way (the caller puts the box back).
    bool SwitchThumbnails(bool thumbnails);

    // --- Find, filter, export ----------------------------------------------
    // The "查找" link: the modeless find window, centred over the main window.
    void OpenFind();
    // The "筛选" link: the modal filter window; "筛选" applies the keyword.
    void OpenFilter();
    // What "筛选" does: the trimmed keyword filters the list view's names
    // for one rebuild (an empty keyword shows all albums).
    void ApplyFilter(const QString &keyword);
    QString FilterText() const { return m_strFilter; }
    // The keyword of the filter the list view shows; empty when it shows
    // every album. A new list, or "取消筛选" (ApplyFilter with an empty
    // keyword), ends it.
    QString ActiveFilter() const { return m_strActiveFilter; }
    // Albums the view shows now (under a filter, the matching ones).
    int ShownAlbumCount() const;
    // The find window, once opened (tests).
    CDlgFind *FindDialog() const { return m_find; }

    // --- Download progress ---------------------------------------------------
    // The progress column of an album: "12/40", "完成", "失败3", ... Kept
    // while the album list stays, also across a rebuild.
    void SetAlbumProgress(int position, const QString &text);
    QString AlbumProgress(int position) const;
    // Searches the grid rows after (forward) or before startRow for a cell
    // equal to (wholeCell) or containing keyword; selects and shows the first
    // matching row. An empty keyword shows "关键字不能为空" and counts as found.
    bool FindRow(int startRow, const QString &keyword, bool forward, bool caseSensitive,
                 bool wholeCell);
    // The find window's "下一个" (forward) and "上一个": from the focus row,
    // then once more from the first / last data row.
    bool FindFromFocus(const QString &keyword, bool forward, bool caseSensitive, bool wholeCell);
    // The "导出" link: asks for a file and writes the grid as CSV.
    void ExportCsv();
    // The export without the dialog; false (and why) when the file cannot
    // be written. An existing file is replaced only by a complete one.
    bool WriteCsv(const QString &path, QString *error = nullptr) const;

    // --- Read-back (export, search, tests) ----------------------------------
    int GridRowCount() const;
    QString CellText(int row, int column) const;
    // The cell's item data: the album position, -1 for cells without one.
    int CellData(int row, int column) const;
    bool CellHasImage(int row, int column) const;
    // The cell texts of grid rows 1 to the last, as the export writes them.
    QList<QStringList> ExportRows() const;

signals:
    // The grid setup ran: the select-all box goes unticked.
    void selectAllReset();
    // The find and filter links are usable only in the list view.
    void findFilterEnabled(bool enabled);
    // The user changed the selection.
    void albumSelectionChanged();
    // The thumbnail thread has ended (its state is back to 0).
    void thumbnailsFinished();
    // A filter began or ended.
    void filterChanged();

protected:
    // The message boxes and the file dialog, overridable for tests.
    virtual void ShowMessage(const QString &text, const QString &caption);
    virtual bool AskYesNo(const QString &text, const QString &caption);
    virtual QString AskCsvPath();

private:
    friend void RunThumbnails(const std::shared_ptr<ThumbnailQueue> &queue, CVantrelCore &core);

    void ApplyViewLayout();
    void AddListRow(int position, const ST_PERLISTRECORD &record);
    void RebuildAlbumView();
    void FinishRebuild();
    bool QueueThumbnails(const QList<ST_PERLISTRECORD> &records, int firstPosition);
    void InterruptThumbnails();
    // Takes the covers the thumbnail thread has ready, and its end.
    Q_INVOKABLE void DrainThumbnails();
    void OnCoverReady(const ThumbnailJob &job, const QImage &cover);
    void OnThumbnailsDone();
    void PlaceThumbnail(int position, const QString &name, int image);
    CDlgFind *FindWindow();
    void HideFind();
    void SetActiveFilter(const QString &keyword);

    CGridModel *m_model = nullptr;
    QAbstractItemDelegate *m_listDelegate = nullptr;
    QAbstractItemDelegate *m_thumbDelegate = nullptr;
    int m_listRowHeight = 0;
    std::shared_ptr<CVantrelCore> m_core;
    std::shared_ptr<ThumbnailQueue> m_thumbs;
    QHash<int, int> m_coverOf; // album position -> image, for the current album list
    CDlgFind *m_find = nullptr;
    bool m_bThumbnails = false;
    QString m_strFilter;
    QString m_strActiveFilter;
    QHash<int, QString> m_progressOf; // album position -> its progress text
    // Albums below this position are shown (or queued) already: a rebuild
    // has taken them, and their own ShowAlbum calls, still queued, are dropped.
    int m_nShownUpTo = 0;
};

// The CSV bytes of the export: per row, every cell with apostrophes removed,
// double quotes doubled and commas replaced by "','", each followed by ",";
// the line in GBK, ended by "\r\n". No header, no byte-order mark.
QByteArray CsvBytes(const QList<QStringList> &rows);
