#include "core/VantrelCore.h"

// The album-list driver. (Built by the driver work; a placeholder that
// returns the core to idle until then.)
void GetListFunc(CVantrelCore &wnd)
{
    wnd.m_byGetListState = 0;
}
