#include "core/ReaderSwitch.h"

#include "core/VantrelCore.h"

// Placeholder until the readers are wired in.
bool RunPhotoListReader(CVantrelCore &wnd, int position)
{
    return wnd.m_nListType >= 0 && wnd.m_nListType < 20 && position >= 0;
}
