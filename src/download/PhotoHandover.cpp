#include "download/PhotoHandover.h"

#include "core/RunState.h"
#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "download/WorkerPool.h"

#include <chrono>

namespace {

// How often a wait for a photo's page looks at the stop request: a stop
// drops the pool's queued pages, which then never come.
constexpr auto kStopPoll = std::chrono::milliseconds(10);

void ShowAndAdd(CVantrelCore &wnd, const ResolvedPhoto &result, const CPhotoHandover::Photo &photo, bool *ended)
{
    if (!result.message.isEmpty())
        wnd.Ui().Message(result.message);
    *ended = result.endAlbum;
    if (result.endAlbum || result.url.isEmpty())
        return;
    AddKnownPhoto(wnd, result.url, photo.description, photo.headers, photo.position);
    if (photo.after)
        photo.after(wnd);
}

bool AlbumOver(const CVantrelCore &wnd)
{
    const quint8 state = wnd.m_byDownState;
    return state == DOWN_STOP_REQUESTED || state == DOWN_ALBUM_COMPLETE;
}

} // namespace

bool CPhotoHandover::Empty() const
{
    std::lock_guard guard(m_lock);
    return m_photos.empty();
}

int CPhotoHandover::Count() const
{
    std::lock_guard guard(m_lock);
    return int(m_photos.size());
}

void CPhotoHandover::Push(const std::shared_ptr<Photo> &photo)
{
    std::lock_guard guard(m_lock);
    m_photos.push_back(photo);
}

void CPhotoHandover::MarkReady(Photo &photo, ResolvedPhoto result)
{
    {
        std::lock_guard guard(m_lock);
        photo.result = std::move(result);
        photo.ready = true;
    }
    m_changed.notify_all();
}

std::shared_ptr<CPhotoHandover::Photo> CPhotoHandover::TakeReady(bool wait, const std::function<bool()> &stopped)
{
    std::unique_lock guard(m_lock);
    while (!m_photos.empty() && !m_photos.front()->ready) {
        if (!wait || stopped())
            return {};
        m_changed.wait_for(guard, kStopPoll);
    }
    if (m_photos.empty())
        return {};
    std::shared_ptr<Photo> photo = m_photos.front();
    m_photos.pop_front();
    return photo;
}

void CPhotoHandover::End()
{
    m_ended = true;
    std::lock_guard guard(m_lock);
    m_photos.clear();
}

bool AddPhotoToResolve(CVantrelCore &wnd, PhotoResolver resolve, const QString &description,
                       const QString &headers, int position, AfterPhoto after)
{
    const std::shared_ptr<CPhotoHandover> handover = wnd.m_photoList.handover;
    auto photo = std::make_shared<CPhotoHandover::Photo>();
    photo->description = description;
    photo->headers = headers;
    photo->position = position;
    photo->after = std::move(after);
    if (!handover) {
        bool ended = false;
        ShowAndAdd(wnd, resolve(), *photo, &ended);
        return !ended;
    }
    if (handover->Ended())
        return false;
    photo->resolve = std::move(resolve);
    handover->Push(photo);
    wnd.Pool().Post([handover, photo] {
        ResolvedPhoto result;
        if (!handover->Ended())
            result = photo->resolve();
        handover->MarkReady(*photo, std::move(result));
    });
    AddResolvedPhotos(wnd, false);
    return !handover->Ended();
}

void AddResolvedPhotos(CVantrelCore &wnd, bool wait)
{
    const std::shared_ptr<CPhotoHandover> handover = wnd.m_photoList.handover;
    if (!handover)
        return;
    const auto stopped = [&wnd] { return wnd.m_byDownState == DOWN_STOP_REQUESTED; };
    while (const std::shared_ptr<CPhotoHandover::Photo> photo = handover->TakeReady(wait, stopped)) {
        // The history stop or a stop ends the album as it ends a reader.
        if (AlbumOver(wnd)) {
            handover->End();
            return;
        }
        bool ended = false;
        ShowAndAdd(wnd, photo->resolve ? photo->result : ResolvedPhoto(photo->url), *photo, &ended);
        if (ended) {
            handover->End();
            return;
        }
    }
    if (wait && stopped())
        handover->End();
}

int PhotosHandedOver(const CVantrelCore &wnd)
{
    const std::shared_ptr<CPhotoHandover> &handover = wnd.m_photoList.handover;
    return wnd.m_photoList.Count() + (handover ? handover->Count() : 0);
}

// A photo whose address is known waits behind the photos handed over before
// it, so the list keeps the reader's order.
bool QueueBehindHandedOver(CVantrelCore &wnd, const QString &url, const QString &description,
                           const QString &headers, int position)
{
    const std::shared_ptr<CPhotoHandover> handover = wnd.m_photoList.handover;
    if (!handover)
        return false;
    if (handover->Ended())
        return true;
    if (handover->Empty())
        return false;
    auto photo = std::make_shared<CPhotoHandover::Photo>();
    photo->url = url;
    photo->description = description;
    photo->headers = headers;
    photo->position = position;
    photo->ready = true;
    handover->Push(photo);
    AddResolvedPhotos(wnd, false);
    return true;
}
