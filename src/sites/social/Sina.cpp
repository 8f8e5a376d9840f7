// Sina blog albums, Sina blog articles and Weibo albums.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetSinaBlogAlbums(QString &, CVantrelCore &) {}
void GetSinaBlogAlbumPhotos(CVantrelCore &, int) {}
void GetSinaArticleList(QString &, CVantrelCore &) {}
void GetSinaArticleImages(CVantrelCore &, int) {}
void GetWeiboAlbums(QString &, CVantrelCore &) {}
void GetWeiboAlbumPhotos(CVantrelCore &, int) {}
