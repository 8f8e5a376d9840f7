// PConline: the albums of a user.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetPconlineAlbums(QString &, CVantrelCore &) {}
void GetPconlinePhotos(CVantrelCore &, int) {}
