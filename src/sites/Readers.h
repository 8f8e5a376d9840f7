/*
 * Gives the readers two uniform signatures, so a driver can call one without knowing its site.
 * Nothing is returned: a reader delivers by adding to the core, and a failed request shows only as
 * albums or photos that were not added. A list reader and its photo reader are coupled through the
 * records in m_vecPerList, because the form of strUrl differs between sites; a photo reader must
 * get a position in a list that its own partner filled.
 */
#pragma once

// Every reader of the site table: album-list readers take the prepared
// input (which they may change) and the core; photo-list readers take the
// core and the album's position in the list. The two drivers call the
// readers that the site table's row for the site type and sub-type names.

#include <QString>

class CVantrelCore;

// --- QQ services (site type 0) ----------------------------------------------
void GetQzoneAlbumsV2(QString &input, CVantrelCore &wnd);
void GetQzoneAlbumsV3(QString &input, CVantrelCore &wnd);
void GetQzonePhotos(CVantrelCore &wnd, int position);
void GetQqGroupAlbums(QString &input, CVantrelCore &wnd);
void GetQqGroupPhotos(CVantrelCore &wnd, int position);
void GetTencentWeiboAlbums(QString &input, CVantrelCore &wnd);
void GetTencentWeiboPhotos(CVantrelCore &wnd, int position);

// --- Baidu (1) ----------------------------------------------------------------
void GetBaiduAlbums(QString &input, CVantrelCore &wnd);
void GetBaiduAlbumPhotos(CVantrelCore &wnd, int position);
void GetTiebaAlbums(QString &input, CVantrelCore &wnd);
void GetTiebaAlbumPhotos(CVantrelCore &wnd, int position);
void GetTiebaPostAlbum(QString &input, CVantrelCore &wnd);
void GetTiebaPostPhotos(CVantrelCore &wnd, int position);

// --- NetEase (2, 19) ----------------------------------------------------------
void GetNeteasePpAlbums(QString &input, CVantrelCore &wnd);
void GetNeteasePpAllAlbums(QString &input, CVantrelCore &wnd);
void GetNeteasePpPhotos(CVantrelCore &wnd, int position);
void GetNeteaseAlbums(QString &input, CVantrelCore &wnd);
void GetNeteaseAlbumPhotos(CVantrelCore &wnd, int position);

// --- Renren (3) ---------------------------------------------------------------
void GetRenrenAlbums(QString &input, CVantrelCore &wnd);
void GetRenrenPhotos(CVantrelCore &wnd, int position);
void GetRenrenPhotosByViewer(CVantrelCore &wnd, int position);
void GetRenrenZhanAlbums(QString &input, CVantrelCore &wnd);
void GetRenrenZhanPhotos(CVantrelCore &wnd, int position);

// --- Sina and Weibo (4) -------------------------------------------------------
void GetSinaBlogAlbums(QString &input, CVantrelCore &wnd);
void GetSinaBlogAlbumPhotos(CVantrelCore &wnd, int position);
void GetSinaArticleList(QString &input, CVantrelCore &wnd);
void GetSinaArticleImages(CVantrelCore &wnd, int position);
void GetWeiboAlbums(QString &input, CVantrelCore &wnd);
void GetWeiboAlbumPhotos(CVantrelCore &wnd, int position);

// --- Photo communities (5..10, 12..15, 17, 18) --------------------------------
void Get56Albums(QString &input, CVantrelCore &wnd);
void Get56Photos(CVantrelCore &wnd, int position);
void GetPocoAlbums(QString &input, CVantrelCore &wnd);
void GetPocoPhotos(CVantrelCore &wnd, int position);
void GetPocoActivities(QString &input, CVantrelCore &wnd);
void GetPocoActivityPhotos(CVantrelCore &wnd, int position);
void GetYupooAlbums(QString &input, CVantrelCore &wnd);
void GetYupooPhotos(CVantrelCore &wnd, int position);
void Get51Albums(QString &input, CVantrelCore &wnd);
void Get51Photos(CVantrelCore &wnd, int position);
void GetZolAlbums(QString &input, CVantrelCore &wnd);
void GetZolPhotos(CVantrelCore &wnd, int position);
void GetPchomeAlbums(QString &input, CVantrelCore &wnd);
void GetPchomePhotos(CVantrelCore &wnd, int position);
void GetMokoPosts(QString &input, CVantrelCore &wnd);
void GetMokoPhotos(CVantrelCore &wnd, int position);
void GetBabytreeAlbums(QString &input, CVantrelCore &wnd);
// Replaces "/album/" in the record's strUrl with "/albumAjax/" to reach the data pages, so strUrl
// has to be a whole address here.
void GetBabytreePhotos(CVantrelCore &wnd, int position);
void GetBabytreeAlbums2(QString &input, CVantrelCore &wnd);
// Puts the site's host before strUrl, so it takes a path where GetBabytreePhotos takes a whole
// address. Each listed photo costs one more page request.
void GetBabytreePhotos2(CVantrelCore &wnd, int position);
void GetPconlineAlbums(QString &input, CVantrelCore &wnd);
void GetPconlinePhotos(CVantrelCore &wnd, int position);
// An input containing "/photo/a" is read as one album's address and gives at most one record;
// other input is cut down to the user, whose album pages are then read.
void GetHupuAlbums(QString &input, CVantrelCore &wnd);
void GetHupuPhotos(CVantrelCore &wnd, int position);
// Takes a bare user name, not an address: a name over 30 characters or with a slash in it adds no
// record.
void GetInstagramUser(QString &input, CVantrelCore &wnd);
void GetInstagramPhotos(CVantrelCore &wnd, int position);
// Leaves the fetched board page in m_strListParam1, where GetHuabanPins picks it up.
void GetHuabanBoard(QString &input, CVantrelCore &wnd);
// Takes the first batch from m_strListParam1 and empties it, so a second call has to request that
// batch. The record's nPicCount is the upper limit: with a count of 0 it returns before adding a
// photo.
void GetHuabanPins(CVantrelCore &wnd, int position);

// --- Shops (11, 16) -------------------------------------------------------------
void GetTaobaoItems(QString &input, CVantrelCore &wnd);
void GetTaobaoItemPhotos(CVantrelCore &wnd, int position);
void Get1688Offers(QString &input, CVantrelCore &wnd);
void Get1688OfferPhotos(CVantrelCore &wnd, int position);
void GetJdItem(QString &input, CVantrelCore &wnd);
void GetJdItemPhotos(CVantrelCore &wnd, int position);
