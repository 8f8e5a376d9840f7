// 1688 shops: the offers of a shop and the images of one offer.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void Get1688Offers(QString &, CVantrelCore &) {}
void Get1688OfferPhotos(CVantrelCore &, int) {}
