// 56: the photo albums of a user.
// Not built yet: the album list stays empty and an album yields no photos.

#include "sites/Readers.h"

void Get56Albums(QString &, CVantrelCore &) {}
void Get56Photos(CVantrelCore &, int) {}
