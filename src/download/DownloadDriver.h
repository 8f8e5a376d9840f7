#pragma once

#include <functional>

class CVantrelCore;

// The photo-list reader of the run: fills the core's photo list for the album
// at a position. False when the site type has no reader.
using PhotoReader = std::function<bool(CVantrelCore &, int)>;

// The download thread's body with its reader given: checks and creates the
// run's folder, then reads, downloads (or lists), records and fixes up every
// chosen album in grid order, and returns the core to idle.
void RunDownload(CVantrelCore &wnd, const PhotoReader &photoReader);
