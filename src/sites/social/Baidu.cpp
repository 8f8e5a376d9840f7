// Baidu albums and Tieba: the albums of a Baidu user, the photo albums of a forum, one Tieba album.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetBaiduAlbums(QString &, CVantrelCore &) {}
void GetBaiduAlbumPhotos(CVantrelCore &, int) {}
void GetTiebaAlbums(QString &, CVantrelCore &) {}
void GetTiebaAlbumPhotos(CVantrelCore &, int) {}
void GetTiebaPostAlbum(QString &, CVantrelCore &) {}
void GetTiebaPostPhotos(CVantrelCore &, int) {}
