// Tencent Weibo: the albums of a Weibo user and their photos.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetTencentWeiboAlbums(QString &, CVantrelCore &) {}
void GetTencentWeiboPhotos(CVantrelCore &, int) {}
