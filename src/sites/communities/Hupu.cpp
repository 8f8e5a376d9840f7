// Hupu: the albums of a user.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetHupuAlbums(QString &, CVantrelCore &) {}
void GetHupuPhotos(CVantrelCore &, int) {}
