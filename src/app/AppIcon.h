#pragma once

#include <QIcon>
#include <QPixmap>

// The program's icon, drawn at start (icon 128).
QIcon AppIcon();
// The splash picture (bitmap 137): its corners in the key colour that the
// splash cuts away.
QPixmap SplashPicture();
