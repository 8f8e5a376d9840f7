#pragma once

#include "core/AlbumRecord.h"
#include "core/Controls.h"
#include "core/Messages.h"

#include <QDebug>
#include <QList>
#include <QString>

#include <initializer_list>

// What became of one ticked album of a download.
struct AlbumOutcome {
    int position = -1;
    QString name;
    int declared = -1;   // the album's own count; -1 when the site gives none
    int listed = 0;      // photos its reader found
    int landed = 0;
    int failed = 0;
    QString skipped;     // why nothing was downloaded; empty when it was
    bool stopped = false; // the user stopped the run during this album
};

// What the core asks of its front end. Called from worker threads; each
// implementation hands the call over to its own UI thread where it must.
// The calls that return something (and the message box, which a worker waits on)
// block the calling worker until the user has answered.
class IVantrelUi
{
public:
    virtual ~IVantrelUi() = default;

    // A message box; returns when it was dismissed.
    virtual void Message(const QString &text, const QString &caption = {}) = 0;
    // A Yes/No question; returns true for Yes.
    virtual bool AskYesNo(const QString &text, const QString &caption) = 0;
    // Opens the login browser at url and returns when the user closed it.
    virtual void OpenLoginBrowser(const QString &url) = 0;
    // A page request met a login or verification page at url. True when
    // the user has dealt with it (the request is then made again); false
    // ends the list. The desktop program asks, then opens the login
    // browser there.
    virtual bool ResolveBlock(const QString &url)
    {
        if (!AskYesNo(Msg(Text::kBlockedAsk), Msg(Text::kPromptCaption)))
            return false;
        OpenLoginBrowser(url);
        return true;
    }
    // A line for the status line and the log (a host that refused requests
    // and is waited for).
    virtual void LogLine(const QString &text)
    {
        SetText(IDC_STATUS1, text);
        qInfo().noquote() << text;
    }

    // Texts of buttons, status lines and captions (core/Controls.h).
    virtual void SetText(int control, const QString &text) = 0;
    virtual void Enable(std::initializer_list<int> controls, bool on) = 0;
    virtual void SetVisible(int control, bool visible) = 0;
    virtual void SetChecked(int control, bool checked) = 0;

    // A new album list starts: the grid goes back to its empty header layout
    // and the thumbnails are dropped.
    virtual void ClearAlbums() = 0;
    // A new album at position (the stored record, name already cut to 80).
    virtual void ShowAlbum(int position, const ST_PERLISTRECORD &record) = 0;
    // The list thread has finished adding albums: refresh and redraw the grid.
    virtual void RefreshAlbums() = 0;
    // The chosen album positions, in grid order.
    virtual QList<int> SelectedAlbums() = 0;
    // Selects every album, as the select-all box does.
    virtual void SelectAll() = 0;
    // Some lists start their download by themselves when they end (one shop
    // item, one board). A front end that only lists declines it here.
    virtual bool AutoDownloadAllowed() { return true; }

    // A photo joined the current album's photo list (download thread): the
    // album's position, the address entry and the target file.
    virtual void PhotoListed(int position, const QString &url, const QString &path) {}
    // A text was inserted into a history of the settings file; the combo of
    // that control (IDC_INPUT or IDC_SAVE_PATH) gets it as a new entry.
    virtual void HistoryAdded(int control, const QString &text) = 0;
    // Opens a folder in the desktop's file manager.
    virtual void OpenFolder(const QString &path) = 0;
    // The pool ended an album's run (elapsed whole seconds, photo count).
    virtual void PoolFinished(int seconds, int photos) = 0;
    // A ticked album is over (download thread): downloaded, listed, skipped
    // or stopped. A front end shows it beside the album and in its log.
    virtual void AlbumEnded(const AlbumOutcome &outcome) {}
};
