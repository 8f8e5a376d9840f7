// The album-list driver: the body of the album-list thread. It checks the
// input, lets the site step cut it down, runs the site's album-list reader,
// and finishes the list (folder names, counts, history, auto-download).

#include "core/Controls.h"
#include "core/Messages.h"
#include "core/Recognition.h"
#include "core/RunReport.h"
#include "core/SiteTable.h"
#include "core/StoredTexts.h"
#include "core/VantrelCore.h"
#include "sites/ReaderKit.h"
#include "text/FileName.h"
#include "text/TextToolkit.h"

namespace {

void EnterBusyState(CVantrelCore &wnd)
{
    IVantrelUi &ui = wnd.Ui();
    wnd.m_byGetListState = LIST_RUNNING;
    ui.Enable({IDC_SITE, IDC_DOWNLOAD, IDC_INPUT, IDC_THUMBNAILS}, false);
    ui.SetChecked(IDC_SELECT_ALL, false);
    ui.SetText(IDC_GET_LIST, Msg(Text::kStopList));
    ui.SetText(IDC_GRID_CAPTION, Msg(Text::kAlbumListCaption));
    ui.SetText(IDC_STATUS1, Msg(Text::kListBusy));
    ui.SetText(IDC_STATUS2, QString());
    ui.SetVisible(IDC_NOTICE, false);
    ui.Enable({IDC_FIND, IDC_FILTER, IDC_EXPORT}, false);
}

// An empty list: the site's own message, then the cause when a page of the
// run failed (a host that did not answer, an error status), so that a
// network fault never looks like a user without albums.
void TellEmptyList(CVantrelCore &wnd, const char *siteMessage)
{
    // A list a login wall ended is no empty list: the block was told.
    if (!wnd.BlockedAt().isEmpty())
        return;
    QStringList lines;
    if (siteMessage)
        lines << Msg(siteMessage);
    // A stop ends the run's fetches: that is no cause to report.
    const QString cause = ListStopRequested(wnd) ? QString() : ListFailureLine(wnd.Pages());
    if (!cause.isEmpty())
        lines << cause;
    if (!lines.isEmpty())
        wnd.Ui().Message(lines.join(u'\n'));
}

// Carries a site step out with the readers of the site table; returns
// whether the download should start by itself once the list is finished.
bool RunSiteStep(CVantrelCore &wnd, int listType, SiteStep step)
{
    IVantrelUi &ui = wnd.Ui();
    if (step.message) {
        ui.Message(*step.message);
        return false;
    }
    if (step.ownerDir)
        wnd.m_strOwnerDir.set(*step.ownerDir);
    if (step.listParam1)
        wnd.m_strListParam1.set(*step.listParam1);
    if (step.listParam2)
        wnd.m_strListParam2.set(*step.listParam2);
    if (step.lookup != PageLookup::None) {
        // A page the driver reads itself (a Tieba post, a Baidu or Renren user page).
        const std::optional<QString> page =
            FetchPage(wnd, step.lookupUrl, QString::fromUtf16(kGzipHeader), TEXT_INFLATE | TEXT_UTF8);
        if (!page) {
            TellEmptyList(wnd, nullptr);
            return false;
        }
        CompleteLookup(step, *page);
    }
    if (step.subType)
        wnd.m_nListSubType = *step.subType;
    const SiteRow *row = FindSiteRow(listType, wnd.m_nListSubType);
    if (!row)
        return false; // a sub-type without a reader: nothing to list

    QString text = step.text;
    row->albums.run(text, wnd);

    switch (step.after) {
    case AfterReader::None:
        break;
    case AfterReader::OwnerIsText:
        wnd.m_strOwnerDir.set(text);
        break;
    case AfterReader::OwnerIsForum:
        wnd.m_strOwnerDir.set(UrlDecode(text, false));
        break;
    case AfterReader::TiebaPostForum: {
        const QString forum = TiebaForumOfAddress(text);
        wnd.m_strListParam1.set(forum);
        wnd.m_strOwnerDir.set(UrlDecode(forum, false));
        break;
    }
    }

    if (wnd.m_vecPerList.IsEmpty() && wnd.BlockedAt().isEmpty()) {
        if (row->fallbackSubType != kNoSubType) {
            wnd.m_nListSubType = row->fallbackSubType;
            if (const SiteRow *second = FindSiteRow(listType, row->fallbackSubType))
                second->albums.run(text, wnd);
        } else if (row->albumsFallback.run) {
            row->albumsFallback.run(text, wnd);
        }
    }

    const int count = wnd.m_vecPerList.Count();
    if (count == 0)
        TellEmptyList(wnd, row->emptyMessage);
    return row->autoDownload == AutoDownload::Always
        || (row->autoDownload == AutoDownload::WhenOne && count == 1);
}

// One folder level below the save path: cleaned, with the separator after it.
QString FolderLevel(QString name)
{
    SanitizeFileName(name, false);
    if (!name.isEmpty() && !name.endsWith(u'/'))
        name += u'/';
    return name;
}

void Finish(CVantrelCore &wnd, bool autoDownload)
{
    IVantrelUi &ui = wnd.Ui();
    wnd.m_strOwnerDir.set(FolderLevel(wnd.m_strOwnerDir.get()));
    wnd.m_strSubDir.set(FolderLevel(wnd.m_strSubDir.get()));

    ui.RefreshAlbums();
    const int count = wnd.m_vecPerList.Count();
    ui.SetText(IDC_GRID_CAPTION, QString::asprintf(Text::kAlbumListCount, count));
    // A list a login wall ended is no empty list.
    ui.SetText(IDC_STATUS1, wnd.BlockedAt().isEmpty() ? QString::asprintf(Text::kListDone, count)
                                                      : Msg(Text::kListBlocked));

    wnd.m_byGetListState = LIST_IDLE;
    ui.Enable({IDC_SITE}, true);
    ui.Enable({IDC_DOWNLOAD}, count > 0);
    ui.SetText(IDC_GET_LIST, Msg(Text::kGetList));
    ui.Enable({IDC_INPUT, IDC_THUMBNAILS, IDC_FIND, IDC_FILTER, IDC_EXPORT}, true);

    if (count == 0)
        return;
    // The history keeps what the user typed (the box may have changed while
    // the list ran; the text as it is now is what goes in).
    wnd.AddHistory(History::Input, wnd.m_strInput.get().trimmed());
    if (autoDownload)
        wnd.StartListsOwnDownload();
}

} // namespace

void GetListFunc(CVantrelCore &wnd)
{
    wnd.ReloadExtSettings();
    const int listType = wnd.m_nSiteSelection.load();
    wnd.m_nListType = listType;
    wnd.m_strOwnerDir.set(QString());
    wnd.m_strSubDir.set(QString());

    const QString input = wnd.m_strInput.get().trimmed();
    if (input.isEmpty()) {
        wnd.Ui().Message(Deciphered(StoredText::MissingAddress));
        wnd.m_byGetListState = LIST_IDLE;
        return;
    }
    const QString text = HttpForm(input);

    EnterBusyState(wnd);
    bool autoDownload = false;
    if (listType != 0 && !text.contains(QLatin1String("http://"))) {
        wnd.Ui().Message(Deciphered(StoredText::MissingAddress));
    } else {
        // The QQ sub-combo is shown exactly while site type 0 is selected.
        if (listType == 0)
            wnd.m_nListSubType = wnd.m_nQqSubSelection.load();
        autoDownload = RunSiteStep(wnd, listType, PrepareSiteStep(listType, wnd.m_nListSubType, text));
    }
    Finish(wnd, autoDownload);
}
