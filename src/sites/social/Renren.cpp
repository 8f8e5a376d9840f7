// Renren albums and "zhan" sites.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetRenrenAlbums(QString &, CVantrelCore &) {}
void GetRenrenPhotos(CVantrelCore &, int) {}
void GetRenrenPhotosByViewer(CVantrelCore &, int) {}
void GetRenrenZhanAlbums(QString &, CVantrelCore &) {}
void GetRenrenZhanPhotos(CVantrelCore &, int) {}
