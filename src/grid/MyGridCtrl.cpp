#include "grid/MyGridCtrl.h"

#include "core/Messages.h"
#include "core/VantrelCore.h"
#include "grid/DlgFind.h"
#include "grid/GridModel.h"
#include "grid/ThumbnailDelegate.h"
#include "grid/ThumbnailQueue.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QSaveFile>

#include <algorithm>

namespace {

// Both views have this many columns.
constexpr int kColumns = 6;

struct ListColumn {
    const char *header;
    int width;
};
// Column 4 shows a download's progress per album; column 5 stays empty and hidden.
constexpr int kNameColumn = 1;
constexpr int kProgressColumn = 4;
constexpr ListColumn kListColumns[kColumns] = {
    {UiText::kColNumber, 50}, {UiText::kColName, 475}, {UiText::kColCount, 50}, {UiText::kColNotes, 100},
    {UiText::kColProgress, 110}, {"", 0},
};

// The Qt form of the save dialog's filter: the text before the first '|'.
QString CsvFilter()
{
    return Msg(Text::kCsvFilter).section(QLatin1Char('|'), 0, 0);
}

// The caller must pass keyword in lower case when caseSensitive is false, as only the text is
// converted here. The keyword ab then matches the cell xABy, unless wholeCell is set.
bool CellMatches(QString text, const QString &keyword, bool caseSensitive, bool wholeCell)
{
    if (!caseSensitive)
        text = text.toLower();
    return wholeCell ? text == keyword : text.contains(keyword);
}

} // namespace

CMyGridCtrl::CMyGridCtrl(QWidget *parent)
    : QTableView(parent), m_model(new CGridModel(this)), m_thumbs(std::make_shared<ThumbnailQueue>())
{
    setObjectName(QStringLiteral("MyGridCtrl"));
    // The queue can outlive the grid through a worker's own reference, so the destructor sets this
    // back to null.
    m_thumbs->grid = this;
    setModel(m_model);
    // Kept, with the row height below, so that the list view can return to them after the
    // thumbnail view.
    m_listDelegate = itemDelegate();
    m_thumbDelegate = new CThumbnailDelegate(this);
    m_listRowHeight = verticalHeader()->defaultSectionSize();
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setIconSize(QSize(kThumbWidth, kThumbHeight));
    // Comes after setModel, which gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMyGridCtrl::albumSelectionChanged);
    SetupGrid();
}

CMyGridCtrl::~CMyGridCtrl()
{
    // A running thumbnail thread finishes its current cover and ends; it
    // never reaches this object again.
    std::lock_guard guard(m_thumbs->lock);
    m_thumbs->grid = nullptr;
    m_thumbs->jobs.clear();
}

void CMyGridCtrl::SetCore(std::shared_ptr<CVantrelCore> core)
{
    m_core = std::move(core);
    const QString cacheDir = m_core ? m_core->ThumbnailDir() : QString();
    // Covers dropped from memory come back from the disk cache.
    m_model->SetCoverLoader([cacheDir](int position) { return LoadCachedCover(CoverCacheFile(cacheDir, position)); });
    std::lock_guard guard(m_thumbs->lock);
    m_thumbs->cacheDir = cacheDir;
}

// --- Grid setup and rows ------------------------------------------------------

void CMyGridCtrl::SetupGrid()
{
    // The model reset below drops the selection, so select-all no longer holds.
    emit selectAllReset();
    m_model->Reset(m_bThumbnails ? 0 : 1, kColumns);
    // ShowAlbum accepts positions from 0 again; RebuildAlbumView raises this to the length of the
    // list.
    m_nShownUpTo = 0;
    ApplyViewLayout();
}

void CMyGridCtrl::ApplyViewLayout()
{
    if (m_bThumbnails) {
        horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        setColumnHidden(kColumns - 1, false);
        horizontalHeader()->hide();
        setItemDelegate(m_thumbDelegate);
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setShowGrid(false);
        verticalHeader()->setDefaultSectionSize(kThumbRowHeight);
        for (int c = 0; c < kColumns; ++c)
            setColumnWidth(c, kThumbWidth + 2 * CThumbnailDelegate::kMargin);
        return;
    }
    horizontalHeader()->show();
    setItemDelegate(m_listDelegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    const bool finding = m_find && m_find->isVisible();
    setSelectionMode(finding ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    verticalHeader()->setDefaultSectionSize(m_listRowHeight);
    for (int c = 0; c < kColumns; ++c) {
        m_model->SetCell(0, c, {QString::fromUtf8(kListColumns[c].header)});
        setColumnWidth(c, kListColumns[c].width);
    }
    // The name takes what the window gives beyond the other columns.
    horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    setColumnHidden(kColumns - 1, true);
}

void CMyGridCtrl::ClearAlbums()
{
    {
        std::lock_guard guard(m_thumbs->lock);
        ++m_thumbs->generation; // covers still on their way belong to the old list
        m_thumbs->jobs.clear();
    }
    m_coverOf.clear();
    m_progressOf.clear();
    m_model->ClearImages();
    SetActiveFilter(QString());
    SetupGrid();
}

void CMyGridCtrl::SetAlbumProgress(int position, const QString &text)
{
    m_progressOf.insert(position, text);
    if (m_bThumbnails)
        return;
    for (int row = m_model->FixedRows(); row < m_model->GridRowCount(); ++row) {
        if (m_model->Cell(row, 0).data == position) {
            if (m_model->Cell(row, kProgressColumn).text != text)
                m_model->SetCell(row, kProgressColumn, {text});
            return;
        }
    }
}

QString CMyGridCtrl::AlbumProgress(int position) const
{
    return m_progressOf.value(position);
}

void CMyGridCtrl::SetActiveFilter(const QString &keyword)
{
    if (m_strActiveFilter == keyword)
        return;
    m_strActiveFilter = keyword;
    emit filterChanged();
}

int CMyGridCtrl::ShownAlbumCount() const
{
    return m_bThumbnails ? m_nShownUpTo : m_model->GridRowCount() - m_model->FixedRows();
}

void CMyGridCtrl::ShowAlbum(int position, const ST_PERLISTRECORD &record)
{
    // After a rebuild over 10 records m_nShownUpTo is 10: a late call for position 9 is dropped,
    // and position 10 is shown.
    if (position < m_nShownUpTo)
        return;
    // Positions must arrive in rising order, since a lower one that comes later is ignored.
    m_nShownUpTo = position + 1;
    if (m_bThumbnails)
        QueueThumbnails({record}, position);
    else
        AddListRow(position, record);
}

void CMyGridCtrl::AddListRow(int position, const ST_PERLISTRECORD &record)
{
    if (!m_strFilter.isEmpty() && !record.strName.contains(m_strFilter, Qt::CaseSensitive))
        return;
    // Numbered by grid row, so the numbers stay continuous under a filter.
    const int row = m_model->AppendRow();
    m_model->SetCell(row, 0, {QString::asprintf("%04d", row), position});
    m_model->SetCell(row, 1, {record.strName});
    m_model->SetCell(row, 2, {CountText(record.nPicCount)});
    m_model->SetCell(row, 3, {NotesText(record.nFlags)});
    const auto progress = m_progressOf.constFind(position);
    if (progress != m_progressOf.constEnd())
        m_model->SetCell(row, kProgressColumn, {*progress});
}

void CMyGridCtrl::RefreshAlbums()
{
    // Only repaints; the album list is not read again.
    viewport()->update();
}

// Shows every album of the list again in the current view: on the GUI
// thread for the list view, on the thumbnail thread for the thumbnails.
void CMyGridCtrl::RebuildAlbumView()
{
    const QList<ST_PERLISTRECORD> records = m_core ? m_core->m_vecPerList.Snapshot() : QList<ST_PERLISTRECORD>();
    // Taken from the same snapshot as the rows, so that ShowAlbum neither repeats nor skips an
    // album.
    m_nShownUpTo = int(records.size());
    if (m_bThumbnails) {
        // Without a queued job no thread will report an end, so the rebuild ends here; otherwise
        // OnThumbnailsDone ends it.
        if (records.isEmpty() || !QueueThumbnails(records, 0))
            FinishRebuild();
        return;
    }
    // Holds back painting until all rows are in.
    setUpdatesEnabled(false);
    for (int i = 0; i < records.size(); ++i)
        AddListRow(i, records[i]);
    setUpdatesEnabled(true);
    FinishRebuild();
}

void CMyGridCtrl::FinishRebuild()
{
    // A filter holds for one rebuild; albums added later are all shown.
    m_strFilter.clear();
    RefreshAlbums();
}

// --- Thumbnail view -------------------------------------------------------------

int CMyGridCtrl::ThumbnailState() const
{
    // 0 is idle, 1 is fetching, 2 is interrupted but not yet ended.
    return m_thumbs->state;
}

// Queues one job per record and starts a worker when none is running. False means that no worker
// could be started, and the queue is then empty and idle again.
bool CMyGridCtrl::QueueThumbnails(const QList<ST_PERLISTRECORD> &records, int firstPosition)
{
    bool start = false;
    {
        std::lock_guard guard(m_thumbs->lock);
        // Stamped on the jobs, so that a later ClearAlbums makes their covers void.
        const quint64 generation = m_thumbs->generation;
        for (int i = 0; i < records.size(); ++i) {
            const int position = firstPosition + i;
            // A cover that failed before is fetched again.
            m_thumbs->jobs.push_back({generation, position, records[i].strName, records[i].strCoverUrl,
                                      !m_coverOf.contains(position)});
        }
        // Tested and set under the lock that covers the new jobs, so two calls cannot both start a
        // thread.
        start = !m_thumbs->running;
        if (start) {
            m_thumbs->running = true;
            m_thumbs->state = 1;
        }
    }
    if (!start)
        return true; // the running thread takes them
    const std::shared_ptr<ThumbnailQueue> queue = m_thumbs;
    if (m_core && m_core->StartWorker([queue](CVantrelCore &core) { RunThumbnails(queue, core); }))
        return true;
    // No thread will end this run, so its state is taken back here; left at 1, it would keep
    // SwitchThumbnails from switching.
    std::lock_guard guard(m_thumbs->lock);
    m_thumbs->running = false;
    m_thumbs->jobs.clear();
    m_thumbs->state = 0;
    return false;
}

void CMyGridCtrl::InterruptThumbnails()
{
    std::lock_guard guard(m_thumbs->lock);
    m_thumbs->jobs.clear(); // the cover being fetched is still shown
    // An idle queue stays at 0, as no thread would bring it back from 2.
    if (m_thumbs->state != 0)
        m_thumbs->state = 2;
}

// Must run on the GUI thread, since it changes the model. The results are swapped out under the
// lock and shown after its release, because OnThumbnailsDone takes the same lock.
void CMyGridCtrl::DrainThumbnails()
{
    std::deque<std::pair<ThumbnailJob, QImage>> ready;
    bool finished = false;
    {
        std::lock_guard guard(m_thumbs->lock);
        ready.swap(m_thumbs->ready);
        finished = std::exchange(m_thumbs->finished, false);
    }
    for (const auto &[job, cover] : ready)
        OnCoverReady(job, cover);
    // Comes last, so the covers taken together with the end are placed before it is reported.
    if (finished)
        OnThumbnailsDone();
}

void CMyGridCtrl::OnCoverReady(const ThumbnailJob &job, const QImage &cover)
{
    if (job.generation != m_thumbs->generation || !m_bThumbnails)
        return;
    if (!cover.isNull()) {
        const int image = m_model->AddImage(job.position, cover);
        m_coverOf.insert(job.position, image);
        if (m_core) {
            m_core->m_vecPerList.Update(job.position, [&](ST_PERLISTRECORD &record) {
                if (record.strCoverUrl == job.coverUrl)
                    record.nImageIndex = image;
            });
        }
    }
    PlaceThumbnail(job.position, job.name, m_coverOf.value(job.position, -1));
}

void CMyGridCtrl::PlaceThumbnail(int position, const QString &name, int image)
{
    const int row = position / kThumbsPerRow;
    while (m_model->GridRowCount() <= row)
        m_model->AppendRow();
    QString detail;
    if (image < 0 && m_core) {
        const ST_PERLISTRECORD record = m_core->m_vecPerList.At(position);
        detail = CountText(record.nPicCount).trimmed() + u'\n' + NotesText(record.nFlags);
    }
    m_model->SetCell(row, position % kThumbsPerRow,
                     {QStringLiteral("%1.%2").arg(position + 1).arg(name), position, image, detail});
}

void CMyGridCtrl::OnThumbnailsDone()
{
    {
        std::lock_guard guard(m_thumbs->lock);
        if (m_thumbs->running)
            return; // a new run took over; its own end reports
        // From here on SwitchThumbnails switches without asking.
        m_thumbs->state = 0;
    }
    FinishRebuild();
    emit thumbnailsFinished();
}

bool CMyGridCtrl::SwitchThumbnails(bool thumbnails)
{
    if (ThumbnailState() != 0) {
        if (AskYesNo(Msg(Text::kThumbInterrupt), Msg(Text::kPromptCaption)))
            InterruptThumbnails();
        return false;
    }
    if (thumbnails)
        HideFind();
    emit findFilterEnabled(!thumbnails);
    SetActiveFilter(QString()); // the thumbnails show every album
    m_bThumbnails = thumbnails;
    SetupGrid();
    RebuildAlbumView();
    return true;
}

// --- Selection ----------------------------------------------------------------

QList<int> CMyGridCtrl::SelectedAlbums() const
{
    QModelIndexList cells = selectionModel()->selectedIndexes();
    if (!m_bThumbnails) {
        // A row counts once, whichever of its cells are selected.
        for (QModelIndex &cell : cells)
            cell = cell.siblingAtColumn(0);
    }
    // std::unique removes only neighbours, so equal cells must be brought together first. A list
    // row selected across six columns gives six equal cells here and one afterwards. The positions
    // also come out in grid order.
    std::sort(cells.begin(), cells.end(), [](const QModelIndex &a, const QModelIndex &b) {
        return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());

    const int count = m_core ? m_core->m_vecPerList.Count() : 0;
    QList<int> positions;
    for (const QModelIndex &cell : cells) {
        const int position = m_model->Cell(m_model->GridRow(cell), cell.column()).data;
        // Empty cells carry -1, and the list may have become shorter since a cell was filled.
        if (position >= 0 && position < count)
            positions.append(position);
    }
    return positions;
}

void CMyGridCtrl::SetAllSelected(bool ticked)
{
    if (!ticked) {
        selectionModel()->clear(); // the selection and the focus cell
        return;
    }
    // Without data rows the last row would be -1 and the range invalid.
    if (m_model->rowCount() == 0)
        return;
    // Through the selection model: the view's own select-all does nothing
    // while the find window holds the grid to single rows.
    const QItemSelection all(m_model->index(0, 0), m_model->index(m_model->rowCount() - 1, kColumns - 1));
    selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
}

// --- Find and filter --------------------------------------------------------------

CDlgFind *CMyGridCtrl::FindWindow()
{
    if (!m_find) {
        m_find = new CDlgFind(CDlgFind::Mode::Find, window());
        connect(m_find, &CDlgFind::findRequested, this, [this](bool forward) {
            m_find->ShowFound(FindFromFocus(m_find->Keyword(), forward, m_find->CaseSensitive(), m_find->WholeCell()));
        });
        // "×" (and Escape) hide the window; the grid takes several rows again.
        connect(m_find, &QDialog::rejected, this, [this] { ApplyViewLayout(); });
    }
    return m_find;
}

void CMyGridCtrl::OpenFind()
{
    CDlgFind *find = FindWindow();
    // A window that is already open stays where the user dragged it.
    if (!find->isVisible())
        find->CentreOver(window());
    find->show();
    find->raise();
    find->activateWindow();
    ApplyViewLayout(); // single rows while the window is open
}

void CMyGridCtrl::HideFind()
{
    if (m_find && m_find->isVisible()) {
        // hide() emits no rejected signal, so the layout is restored by the next line.
        m_find->hide();
        ApplyViewLayout();
    }
}

void CMyGridCtrl::OpenFilter()
{
    HideFind();
    CDlgFind filter(CDlgFind::Mode::Filter, window());
    filter.CentreOver(window());
    if (filter.exec() == QDialog::Accepted)
        ApplyFilter(filter.Keyword());
}

void CMyGridCtrl::ApplyFilter(const QString &keyword)
{
    m_strFilter = keyword.trimmed();
    const QString active = m_strFilter;
    SetupGrid();
    RebuildAlbumView();
    // After the rebuild, so that the heading counts the albums now shown.
    m_strActiveFilter = active;
    emit filterChanged();
}

// Searches from the row beside startRow to the end of the grid and selects the first row with a
// matching cell. An empty keyword also answers true, so FindFromFocus does not repeat the message.
bool CMyGridCtrl::FindRow(int startRow, const QString &keyword, bool forward, bool caseSensitive,
                          bool wholeCell)
{
    if (keyword.isEmpty()) {
        ShowMessage(Msg(Text::kEmptyKeyword), Msg(Text::kPromptCaption));
        return true;
    }
    const QString wanted = caseSensitive ? keyword : keyword.toLower();
    const int first = m_model->FixedRows();
    const int last = m_model->GridRowCount() - 1;
    const int step = forward ? 1 : -1;
    // The start row is passed over, so repeated searches move on. Starts outside the grid are
    // brought into range: forward from -1 with one fixed row begins at row 1.
    int row = forward ? std::max(startRow + 1, first) : std::min(startRow - 1, last);
    for (; row >= first && row <= last; row += step) {
        // The number column is searched too, so 12 as part of a cell finds row 0012.
        for (int c = 0; c < kColumns; ++c) {
            if (!CellMatches(m_model->Cell(row, c).text, wanted, caseSensitive, wholeCell))
                continue;
            // The row found becomes the current one, from which the next FindFromFocus goes on.
            const QModelIndex found = m_model->IndexOf(row, 0);
            selectionModel()->setCurrentIndex(
                found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(found);
            return true;
        }
    }
    return false;
}

bool CMyGridCtrl::FindFromFocus(const QString &keyword, bool forward, bool caseSensitive, bool wholeCell)
{
    const QModelIndex focus = currentIndex();
    // Without a focus cell the search starts just outside the grid, at -1 or at the row count.
    const int focusRow = focus.isValid() ? m_model->GridRow(focus) : (forward ? -1 : m_model->GridRowCount());
    if (FindRow(focusRow, keyword, forward, caseSensitive, wholeCell))
        return true;
    // Once more from the other end: the first data row, or the last row.
    const int restart = forward ? m_model->FixedRows() - 1 : m_model->GridRowCount();
    // This pass covers the whole grid, focus row included, so a lone match there is found again.
    return FindRow(restart, keyword, forward, caseSensitive, wholeCell);
}

// --- Export ----------------------------------------------------------------------

QList<QStringList> CMyGridCtrl::ExportRows() const
{
    // From the second grid row: in the list view the first is the header; in
    // the thumbnail view the first row of covers is left out the same way.
    QList<QStringList> rows;
    for (int r = 1; r < m_model->GridRowCount(); ++r) {
        QStringList cells;
        // Empty columns are exported too, so each line has the same number of cells.
        for (int c = 0; c < kColumns; ++c)
            cells.append(m_model->Cell(r, c).text);
        rows.append(cells);
    }
    return rows;
}

bool CMyGridCtrl::WriteCsv(const QString &path, QString *error) const
{
    // QSaveFile replaces the target only in commit(), so a failed write leaves an earlier file as
    // it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(CsvBytes(ExportRows())) >= 0 && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

void CMyGridCtrl::ExportCsv()
{
    const QString path = AskCsvPath();
    if (path.isEmpty())
        return;
    QString error;
    if (!WriteCsv(path, &error))
        ShowMessage(QString::asprintf(Text::kCsvWriteFailed, qUtf8Printable(error)), Msg(Text::kPromptCaption));
}

// --- Read-back ---------------------------------------------------------------------

int CMyGridCtrl::GridRowCount() const
{
    return m_model->GridRowCount();
}

QString CMyGridCtrl::CellText(int row, int column) const
{
    return m_model->Cell(row, column).text;
}

int CMyGridCtrl::CellData(int row, int column) const
{
    return m_model->Cell(row, column).data;
}

bool CMyGridCtrl::CellHasImage(int row, int column) const
{
    return m_model->HasImage(m_model->Cell(row, column).image);
}

// --- Dialogs ------------------------------------------------------------------------

void CMyGridCtrl::ShowMessage(const QString &text, const QString &caption)
{
    QMessageBox::information(window(), caption, text);
}

bool CMyGridCtrl::AskYesNo(const QString &text, const QString &caption)
{
    // Anything but Yes, Escape included, counts as no.
    return QMessageBox::question(window(), caption, text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

QString CMyGridCtrl::AskCsvPath()
{
    QFileDialog dialog(window());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(CsvFilter());
    // Added when the typed name has no extension: albums becomes albums.csv.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // An empty path tells ExportCsv to write nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
