// Yupoo: albums or collections of a user and their photos.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetYupooAlbums(QString &, CVantrelCore &) {}
void GetYupooPhotos(CVantrelCore &, int) {}
