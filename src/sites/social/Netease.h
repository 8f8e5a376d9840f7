#pragma once

// The pieces of the NetEase readers that stand on their own (the readers
// themselves are declared with all others in sites/Readers.h).

#include <QString>

// The address of a NetEase image path as the album scripts write it
// ("12/photo/abc.jpg", "12/abc.jpg", "/photo/abc.jpg"): a leading number
// names the image server ("img12."), a "/photo/" path lies in the blog-image
// domain and any other in the photo-image domain; a path without a server
// number goes to the domain's plain host. Empty for an empty path.
QString NeteaseImageAddress(const QString &path);
