// Huaban: one board as one album.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetHuabanBoard(QString &, CVantrelCore &) {}
void GetHuabanPins(CVantrelCore &, int) {}
