/*
 * Sends one album to the photo reader chosen by the site type and sub-type stored in the core
 * object. The sub-types are the ones the Prepare functions in SiteSteps.cpp put into their steps,
 * so a new sub-type needs a branch in both places. The result tells only whether the site type is
 * known: a known type whose sub-type has no branch still gives true, with no reader run.
 */
#include "core/ReaderSwitch.h"

#include "core/VantrelCore.h"
#include "sites/Readers.h"

bool RunPhotoListReader(CVantrelCore &wnd, int position)
{
    // Copied once, so the tests below and the choice of reader rest on one value.
    const int subType = wnd.m_nListSubType;
    switch (wnd.m_nListType.load()) {
    case 0:
        if (subType == 0)
            GetQzonePhotos(wnd, position);
        else if (subType == 1)
            GetQqGroupPhotos(wnd, position);
        else if (subType == 2)
            GetTencentWeiboPhotos(wnd, position);
        return true;
    case 1:
        if (subType == 0)
            GetBaiduAlbumPhotos(wnd, position);
        else if (subType == 1)
            GetTiebaAlbumPhotos(wnd, position);
        else
            GetTiebaPostPhotos(wnd, position);
        return true;
    case 2:
        // Sub-type 1 is what PrepareNetease() sets for a photo-community address; site type 19
        // ends in the same reader.
        if (subType == 1)
            GetNeteasePpPhotos(wnd, position);
        else
            GetNeteaseAlbumPhotos(wnd, position);
        return true;
    case 3:
        if (subType == 0) {
            // Compared with the count before the call, not with zero, so photos already in the
            // list can't hide an empty result: 40 before and 40 after means nothing was added, and
            // the viewer is tried.
            const int before = wnd.m_photoList.Count();
            GetRenrenPhotos(wnd, position);
            if (wnd.m_photoList.Count() == before) // the album page gave nothing: try the viewer
                GetRenrenPhotosByViewer(wnd, position);
        } else if (subType == 10) {
            // PrepareRenren() sets 10 for this host.
            GetRenrenZhanPhotos(wnd, position);
        }
        return true;
    case 4:
        if (subType == 0)
            GetSinaBlogAlbumPhotos(wnd, position);
        else if (subType == 1)
            GetSinaArticleImages(wnd, position);
        else if (subType == 2)
            GetWeiboAlbumPhotos(wnd, position);
        return true;
    case 5:
        Get56Photos(wnd, position);
        return true;
    case 6:
        if (subType == 0)
            GetPocoPhotos(wnd, position);
        else if (subType == 1)
            GetPocoActivityPhotos(wnd, position);
        return true;
    case 7:
        GetYupooPhotos(wnd, position);
        return true;
    case 8:
        Get51Photos(wnd, position);
        return true;
    case 9:
        GetZolPhotos(wnd, position);
        return true;
    case 10:
        GetPchomePhotos(wnd, position);
        return true;
    case 11:
        // PrepareShop() sets 2 for the wholesale domain; other values count as a Taobao item.
        if (subType == 2)
            Get1688OfferPhotos(wnd, position);
        else
            GetTaobaoItemPhotos(wnd, position);
        return true;
    case 12:
        GetMokoPhotos(wnd, position);
        return true;
    case 13:
        if (subType == 0)
            GetBabytreePhotos(wnd, position);
        else if (subType == 1)
            GetBabytreePhotos2(wnd, position);
        return true;
    case 14:
        GetPconlinePhotos(wnd, position);
        return true;
    case 15:
        GetHupuPhotos(wnd, position);
        return true;
    case 16:
        GetJdItemPhotos(wnd, position);
        return true;
    case 17:
        GetInstagramPhotos(wnd, position);
        return true;
    case 18:
        GetHuabanPins(wnd, position);
        return true;
    case 19:
        GetNeteasePpPhotos(wnd, position);
        return true;
    default:
        return false;
    }
}
