#pragma once

#include <functional>

class CVantrelCore;

// The photo-list reader of the run: fills the core's photo list for the album
// at a position. False when the site type has no reader.
using PhotoReader = std::function<bool(CVantrelCore &, int)>;

// How a run's albums follow each other. Overlapped: an album's transfers
// start as its reader finds the photos, the next album is read while the
// last one's transfers end, and photo pages are read on pool threads.
// OneByOne: each album is read, downloaded and fixed up before the next one
// is read. Both give the same files.
enum class AlbumFlow { Overlapped, OneByOne };

// The download thread's body with its reader given: checks and creates the
// run's folder, then reads, downloads (or lists), records and fixes up every
// chosen album in grid order, and returns the core to idle.
void RunDownload(CVantrelCore &wnd, const PhotoReader &photoReader, AlbumFlow flow = AlbumFlow::Overlapped);
