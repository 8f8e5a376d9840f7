// Taobao and Tmall shops: the items of a shop and the images of one item.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void GetTaobaoItems(QString &, CVantrelCore &) {}
void GetTaobaoItemPhotos(CVantrelCore &, int) {}
