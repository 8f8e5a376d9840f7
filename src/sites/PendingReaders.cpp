// The readers that are not built yet. Each has an empty body, so the drivers'
// fixed switches already list every site and these add nothing: the album
// list stays empty (the driver shows the site's message) and an album yields
// no photos. A reader moves out of this file into its site group's file when
// it is built.

#include "sites/Readers.h"

// QQ services
void GetQqGroupAlbums(QString &, CVantrelCore &) {}
void GetQqGroupPhotos(CVantrelCore &, int) {}
void GetTencentWeiboAlbums(QString &, CVantrelCore &) {}
void GetTencentWeiboPhotos(CVantrelCore &, int) {}

// Baidu
void GetBaiduAlbums(QString &, CVantrelCore &) {}
void GetBaiduAlbumPhotos(CVantrelCore &, int) {}
void GetTiebaAlbums(QString &, CVantrelCore &) {}
void GetTiebaAlbumPhotos(CVantrelCore &, int) {}
void GetTiebaPostAlbum(QString &, CVantrelCore &) {}
void GetTiebaPostPhotos(CVantrelCore &, int) {}

// NetEase
void GetNeteasePpAlbums(QString &, CVantrelCore &) {}
void GetNeteasePpAllAlbums(QString &, CVantrelCore &) {}
void GetNeteasePpPhotos(CVantrelCore &, int) {}
void GetNeteaseAlbums(QString &, CVantrelCore &) {}
void GetNeteaseAlbumPhotos(CVantrelCore &, int) {}

// Renren
void GetRenrenAlbums(QString &, CVantrelCore &) {}
void GetRenrenPhotos(CVantrelCore &, int) {}
void GetRenrenPhotosByViewer(CVantrelCore &, int) {}
void GetRenrenZhanAlbums(QString &, CVantrelCore &) {}
void GetRenrenZhanPhotos(CVantrelCore &, int) {}

// Sina and Weibo
void GetSinaBlogAlbums(QString &, CVantrelCore &) {}
void GetSinaBlogAlbumPhotos(CVantrelCore &, int) {}
void GetSinaArticleList(QString &, CVantrelCore &) {}
void GetSinaArticleImages(CVantrelCore &, int) {}
void GetWeiboAlbums(QString &, CVantrelCore &) {}
void GetWeiboAlbumPhotos(CVantrelCore &, int) {}

// Photo communities
void Get56Albums(QString &, CVantrelCore &) {}
void Get56Photos(CVantrelCore &, int) {}
void GetPocoAlbums(QString &, CVantrelCore &) {}
void GetPocoPhotos(CVantrelCore &, int) {}
void GetPocoActivities(QString &, CVantrelCore &) {}
void GetPocoActivityPhotos(CVantrelCore &, int) {}
void GetYupooAlbums(QString &, CVantrelCore &) {}
void GetYupooPhotos(CVantrelCore &, int) {}
void Get51Albums(QString &, CVantrelCore &) {}
void Get51Photos(CVantrelCore &, int) {}
void GetZolAlbums(QString &, CVantrelCore &) {}
void GetZolPhotos(CVantrelCore &, int) {}
void GetPchomeAlbums(QString &, CVantrelCore &) {}
void GetPchomePhotos(CVantrelCore &, int) {}
void GetMokoPosts(QString &, CVantrelCore &) {}
void GetMokoPhotos(CVantrelCore &, int) {}
void GetBabytreeAlbums(QString &, CVantrelCore &) {}
void GetBabytreePhotos(CVantrelCore &, int) {}
void GetBabytreeAlbums2(QString &, CVantrelCore &) {}
void GetBabytreePhotos2(CVantrelCore &, int) {}
void GetPconlineAlbums(QString &, CVantrelCore &) {}
void GetPconlinePhotos(CVantrelCore &, int) {}
void GetHupuAlbums(QString &, CVantrelCore &) {}
void GetHupuPhotos(CVantrelCore &, int) {}
void GetInstagramUser(QString &, CVantrelCore &) {}
void GetInstagramPhotos(CVantrelCore &, int) {}
void GetHuabanBoard(QString &, CVantrelCore &) {}
void GetHuabanPins(CVantrelCore &, int) {}

// Shops
void GetTaobaoItems(QString &, CVantrelCore &) {}
void GetTaobaoItemPhotos(CVantrelCore &, int) {}
void Get1688Offers(QString &, CVantrelCore &) {}
void Get1688OfferPhotos(CVantrelCore &, int) {}
void GetJdItem(QString &, CVantrelCore &) {}
void GetJdItemPhotos(CVantrelCore &, int) {}
