// Moko: the posts of a user.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetMokoPosts(QString &, CVantrelCore &) {}
void GetMokoPhotos(CVantrelCore &, int) {}
