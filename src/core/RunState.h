#pragma once

// The values of the two state bytes the worker threads poll. The front ends
// write the stop requests; the threads read them after every album or photo
// they add.

#include <QtGlobal>

// m_byGetListState: the album-list thread.
enum ListState : quint8 {
    LIST_IDLE = 0,
    LIST_RUNNING = 1,
    LIST_STOP_REQUESTED = 2,
};

// m_byDownState: the download thread.
enum DownState : quint8 {
    DOWN_IDLE = 0,
    DOWN_RUNNING = 1,
    DOWN_ALBUM_COMPLETE = 2, // the album's earlier download was reached: its reader stops
    DOWN_STOP_REQUESTED = 3,
};
