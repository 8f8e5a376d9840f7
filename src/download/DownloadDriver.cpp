#include "core/VantrelCore.h"

// The download driver. (Built by the download engine work; a placeholder
// that returns the core to idle until then.)
void DownloadFunc(CVantrelCore &wnd)
{
    wnd.m_byDownState = 0;
}
