// NetEase albums and the NetEase photo community.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetNeteasePpAlbums(QString &, CVantrelCore &) {}
void GetNeteasePpAllAlbums(QString &, CVantrelCore &) {}
void GetNeteasePpPhotos(CVantrelCore &, int) {}
void GetNeteaseAlbums(QString &, CVantrelCore &) {}
void GetNeteaseAlbumPhotos(CVantrelCore &, int) {}
