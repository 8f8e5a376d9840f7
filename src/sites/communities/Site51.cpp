// 51: the albums of a user.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void Get51Albums(QString &, CVantrelCore &) {}
void Get51Photos(CVantrelCore &, int) {}
