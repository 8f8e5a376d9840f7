// poco: the albums and the activities of a user.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetPocoAlbums(QString &, CVantrelCore &) {}
void GetPocoPhotos(CVantrelCore &, int) {}
void GetPocoActivities(QString &, CVantrelCore &) {}
void GetPocoActivityPhotos(CVantrelCore &, int) {}
