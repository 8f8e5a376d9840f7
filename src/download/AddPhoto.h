#pragma once

#include <QString>

class CVantrelCore;

// What every photo-list reader calls for each photo it finds, on the download
// thread: names the photo by the site's naming settings, creates the album's
// folder with the album's first photo, stops the album at the photo the last
// download began with (m_byDownState 2) when the user asked for that, and
// appends the photo to the core's photo list. Only http and https addresses
// with a host are kept; a photo without one is skipped.
// In an overlapped run a photo waits behind the photos handed over to have
// their pages read (PhotoHandover.h), so the list keeps the reader's order.
void AddPhoto(CVantrelCore &wnd, const QString &url, const QString &description, const QString &headers,
              int position);
// AddPhoto once every photo handed over before this one is in the list.
void AddKnownPhoto(CVantrelCore &wnd, const QString &url, const QString &description, const QString &headers,
                   int position);
