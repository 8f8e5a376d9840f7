// JD: one item page and its images.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetJdItem(QString &, CVantrelCore &) {}
void GetJdItemPhotos(CVantrelCore &, int) {}
