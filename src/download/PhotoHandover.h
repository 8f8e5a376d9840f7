#pragma once

// Photos whose address needs a page first (a full-size page, a photo's
// large view). A reader hands such a photo over with its page request; in an
// overlapped run the request runs on a pool thread while the reader goes on,
// and the photos join the album's list in the order they were handed over,
// each named and checked against the history as AddPhoto does. Without an
// overlapped run the page is read at once on the reader's thread.

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

class CVantrelCore;

// What a photo's page gave.
struct ResolvedPhoto {
    ResolvedPhoto() = default;
    ResolvedPhoto(QString address) : url(std::move(address)) {} // NOLINT: a plain address converts
    static ResolvedPhoto EndOfAlbum(QString why)
    {
        ResolvedPhoto end;
        end.endAlbum = true;
        end.message = std::move(why);
        return end;
    }

    QString url;           // the address to download; empty skips the photo
    bool endAlbum = false; // no photo of the album from this one on
    QString message;       // shown to the user, in the photos' order
};
// Reads the photo's page. It runs on any thread: it may read pages and the
// core's shared texts, nothing that belongs to the download thread.
using PhotoResolver = std::function<ResolvedPhoto()>;
// Runs on the download thread right after the photo was handed to AddPhoto
// (a reader's file that needs the album folder, say).
using AfterPhoto = std::function<void(CVantrelCore &)>;

// Hands over a photo whose address resolve finds. False when the album has
// ended (a page said so): the reader hands over nothing more.
bool AddPhotoToResolve(CVantrelCore &wnd, PhotoResolver resolve, const QString &description,
                       const QString &headers, int position, AfterPhoto after = {});
// Adds the photos handed over whose turn has come: those at the front whose
// page has been read; with wait, every one (the end of the album's reader).
// Nothing is added after a stop or the end of the album.
void AddResolvedPhotos(CVantrelCore &wnd, bool wait);
// The album's photos: in its list, or handed over and still to be added.
int PhotosHandedOver(const CVantrelCore &wnd);
// AddPhoto's first step: a photo whose address is known waits behind the
// photos handed over before it (true), or is dropped once the album ended
// (true); false when it can be added at once.
bool QueueBehindHandedOver(CVantrelCore &wnd, const QString &url, const QString &description,
                           const QString &headers, int position);

// The photos an album's reader handed over that are not in its list yet,
// oldest first. The download thread adds and takes them; pool threads mark
// them read.
class CPhotoHandover
{
public:
    struct Photo {
        PhotoResolver resolve; // none: the address is known
        QString url;
        QString description;
        QString headers;
        int position = 0;
        AfterPhoto after;
        bool ready = false;
        ResolvedPhoto result;
    };

    bool Empty() const;
    int Count() const;
    void Push(const std::shared_ptr<Photo> &photo);
    // A pool thread read the photo's page.
    void MarkReady(Photo &photo, ResolvedPhoto result);
    // The front photo when it is ready; with wait, blocks until it is, or
    // until stopped() (polled) says the run was stopped. None when empty.
    std::shared_ptr<Photo> TakeReady(bool wait, const std::function<bool()> &stopped);
    // The album ends: the photos still here are dropped, pages not yet read
    // are not read.
    void End();
    bool Ended() const { return m_ended; }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Photo>> m_photos;
    std::atomic<bool> m_ended{false};
};
