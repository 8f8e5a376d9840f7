// Instagram: one user as one album.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetInstagramUser(QString &, CVantrelCore &) {}
void GetInstagramPhotos(CVantrelCore &, int) {}
