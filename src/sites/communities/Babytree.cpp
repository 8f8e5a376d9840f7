// Babytree: the albums of a user, two kinds.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetBabytreeAlbums(QString &, CVantrelCore &) {}
void GetBabytreePhotos(CVantrelCore &, int) {}
void GetBabytreeAlbums2(QString &, CVantrelCore &) {}
void GetBabytreePhotos2(CVantrelCore &, int) {}
