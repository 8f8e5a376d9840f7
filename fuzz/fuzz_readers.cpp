// Every reader of the site table on pages a hostile site could send: the
// album-list driver runs the row's album-list reader, then the download
// driver runs its photo-list reader for the first albums, with the pages
// handed in through the core's page source instead of the network.
//
// Input: a byte choosing the site type and one choosing its row of the
// site table, a byte of naming choices, then the pages the site answers
// with, in order, each ending in 0x1E.
//
// Properties: no crash, no hang (the page source answers at most
// kPageBudget requests, then fails every one), and no photo or album
// folder named outside the save folder.

#include "FuzzInput.h"
#include "core/QuietUi.h"
#include "core/SiteTable.h"
#include "core/SoftData.h"
#include "core/VantrelCore.h"
#include "download/DownloadDriver.h"
#include "net/NetSession.h"

#include <QDir>

#include <mutex>

namespace {

// Enough for a list, a second page, a lookup and three albums of photos.
constexpr int kPageBudget = 12;
constexpr char kPageEnd = '\x1e';

// The site's answers: the pages in order, whatever was asked for.
class FuzzPages : public IPageSource
{
public:
    void Reset(QList<QByteArray> pages)
    {
        m_pages = std::move(pages);
        m_next = 0;
    }
    std::optional<QString> Fetch(const QString &, const PageOptions &options) override
    {
        if (m_next >= m_pages.size() || m_next >= kPageBudget)
            return std::nullopt;
        CUrlSource source;
        source.body = m_pages.at(m_next++);
        // As the fetcher leaves a body that streamed in: cut at the markers.
        if (!options.startMarker.isEmpty()) {
            qsizetype past = -1;
            for (qsizetype at = 0; (at = source.body.indexOf(options.startMarker, at)) >= 0;
                 at += options.startMarker.size())
                past = at + options.startMarker.size();
            if (past >= 0)
                source.body.remove(0, past);
        }
        if (!options.endMarker.isEmpty()) {
            const qsizetype at = source.body.indexOf(options.endMarker);
            if (at >= 0)
                source.body.truncate(at);
        }
        return GetText(source, options.textFlags);
    }

private:
    QList<QByteArray> m_pages;
    qsizetype m_next = 0;
};

bool IsControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// path is an entry of the folder tree below root: no "." or ".." part, no
// empty part, no control character.
void CheckInside(const QString &root, const QString &path)
{
    FUZZ_CHECK(path.startsWith(root), path);
    const QStringList parts = path.mid(root.size()).split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        // A folder path ends with '/': its last part is empty.
        FUZZ_CHECK(part != u"." && part != u".." && (!part.isEmpty() || i == parts.size() - 1), path);
        for (const QChar c : part)
            FUZZ_CHECK(!IsControl(c), path);
    }
    FUZZ_CHECK((QDir::cleanPath(path) + u'/').startsWith(root), path);
}

// A front end that answers No, opens nothing, declines the list's own
// download and ticks the first three albums.
class QuietUi : public CQuietUi
{
public:
    QString root; // the save folder, ending with '/'

    void ShowAlbum(int, const ST_PERLISTRECORD &record) override
    {
        for (const QChar c : record.strName)
            FUZZ_CHECK(!IsControl(c), record.strName);
    }
    QList<int> SelectedAlbums() override { return {0, 1, 2}; }
    bool AutoDownloadAllowed() override { return false; }
    void PhotoListed(int, const QString &, const QString &path) override { CheckInside(root, path); }
};

struct Row {
    int listType;
    const SiteRow *row;
};

struct Harness {
    std::shared_ptr<QuietUi> ui = std::make_shared<QuietUi>();
    std::shared_ptr<FuzzPages> pages = std::make_shared<FuzzPages>();
    std::shared_ptr<CVantrelCore> core;
    QString save;
    QList<QList<Row>> rows; // per site type

    Harness()
    {
        const QString work = ScratchFolder() + QStringLiteral("work");
        save = ScratchFolder() + QStringLiteral("save");
        QDir().mkpath(work);
        Net::Init(work);
        // No transfer ever starts, and the readers' pauses between tries
        // end at once.
        Net::StopAllFetches();
        ui->root = save + u'/';
        core = CVantrelCore::Create(ui, work);
        core->LoadSettings();
        core->SetPageSource(pages);
        core->m_bReady = 1;
        core->m_strSavePath.set(save);
        for (const SiteType &type : SiteTypes()) {
            QList<Row> ofType;
            for (const SiteRow &row : type.rows)
                ofType << Row{type.listType, &row};
            rows << ofType;
        }
    }

    // The naming rules of the input: the photo name from the description,
    // the index or the address; the album folder or none.
    void UseNaming(int listType, uint8_t choice)
    {
        const SoftData data = core->SoftDataSnapshot();
        SaveSet set = data.GetSaveSet(listType);
        DownSet down = data.GetDownSet(listType);
        const quint8 source = choice % 3;
        const quint8 dirMode = (choice / 3) % 2;
        // Only the address list is made: the pool opens no album, so no
        // transfer starts. One pool thread: a run starts its threads anew,
        // and each one costs the sanitizers more than a whole reader run.
        if (set.byNameSource == source && set.byDirMode == dirMode && (set.wOptions & OPT_THUNDER_LIST_ONLY)
            && down.nThreads == 1)
            return;
        set.byNameSource = source;
        set.byDirMode = dirMode;
        set.wOptions |= OPT_THUNDER_LIST_ONLY;
        down.nThreads = 1;
        core->ModifySoftData([&](SoftData &data) {
            data.SetSaveSet(listType, set);
            data.SetDownSet(listType, down);
        });
    }

    void Run(const Row &row, uint8_t naming, QList<QByteArray> pages)
    {
        CVantrelCore &wnd = *core;
        UseNaming(row.listType, naming);
        this->pages->Reset(std::move(pages));

        // What "获取相册" does before the list thread runs.
        wnd.m_vecPerList.ClearPerList();
        wnd.m_nListSubType = -1;
        wnd.m_nListType = row.listType;
        wnd.m_nSiteSelection = row.listType;
        wnd.m_nQqSubSelection = row.listType == 0 ? row.row->subType : 0;
        wnd.m_strInput.set(QString::fromUtf8(row.row->example));
        GetListFunc(wnd);

        if (!wnd.m_vecPerList.IsEmpty()) {
            wnd.m_byDownState = DOWN_RUNNING;
            RunDownload(wnd, [this](CVantrelCore &w, int position) {
                CheckInside(ui->root, w.m_photoList.folder);
                const bool read = RunPhotoListReader(w, position);
                PhotoList &list = w.m_photoList;
                CheckInside(ui->root, list.folder);
                for (const QString &name : std::as_const(list.fileNames)) {
                    FUZZ_CHECK(!name.contains(u'/') && name != u"." && name != u"..", name);
                    CheckInside(ui->root, list.folder + name);
                }
                // Emptied, the list leaves no address file behind.
                list.ClearEntries();
                return read;
            }, AlbumFlow::OneByOne); // the photo pages are read here, not on pool threads
        }
        wnd.m_byDownState = DOWN_IDLE;
        QDir(save).removeRecursively();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Made once and kept to the end: the core and its settings folder serve
    // every input.
    static Harness &harness = *new Harness;
    FuzzInput in(data, size);
    const QList<Row> &ofType = harness.rows.at(in.Byte() % harness.rows.size());
    const Row row = ofType.at(in.Byte() % ofType.size());
    const uint8_t naming = in.Byte();
    QList<QByteArray> pages;
    while (!in.AtEnd() && pages.size() < kPageBudget)
        pages << in.Piece(kPageEnd);
    harness.Run(row, naming, std::move(pages));
    return 0;
}
