#pragma once

#include <QIcon>
#include <QPixmap>

// The program's icon, drawn at start.
QIcon AppIcon();
// The splash picture: its corners in the key colour that the
// splash cuts away.
QPixmap SplashPicture();
