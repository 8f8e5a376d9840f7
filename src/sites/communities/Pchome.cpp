// PCHome (Taiwan): the albums of a user.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetPchomeAlbums(QString &, CVantrelCore &) {}
void GetPchomePhotos(CVantrelCore &, int) {}
