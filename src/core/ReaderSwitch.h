#pragma once

class CVantrelCore;

// The photo-list side of the catalogue: runs the photo-list reader of
// (m_nListType, m_nListSubType) for the album at position. Returns false
// when the site type is outside the catalogue (no reader ran).
bool RunPhotoListReader(CVantrelCore &wnd, int position);
