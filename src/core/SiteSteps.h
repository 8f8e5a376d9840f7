#pragma once

// The album-list driver's site steps as data: how the input is cut down for
// each site type, which sub-type and reader it leads to, what the driver sets
// for the photo side, and what it shows when nothing was found. Plain
// functions without side effects, so that every site's preparation can be
// checked with a table of inputs; GetListFunc carries the plan out.

#include <QString>

#include <optional>

// The album-list readers, one entry per reader of the catalogue.
enum class AlbumReader {
    None,
    QzoneV2,
    QzoneV3,
    QqGroup,
    TencentWeibo,
    BaiduAlbums,
    TiebaAlbums,
    TiebaPostAlbum,
    NeteasePpAlbums,
    NeteaseAlbums,
    RenrenAlbums,
    RenrenZhanAlbums,
    SinaBlogAlbums,
    SinaArticleList,
    WeiboAlbums,
    Albums56,
    PocoAlbums,
    PocoActivities,
    YupooAlbums,
    Albums51,
    ZolAlbums,
    PchomeAlbums,
    Offers1688,
    TaobaoItems,
    MokoPosts,
    BabytreeAlbums,
    BabytreeAlbums2,
    PconlineAlbums,
    HupuAlbums,
    JdItem,
    InstagramUser,
    HuabanBoard,
    NeteasePpAllAlbums,
};

// A page the driver itself fetches before the reader runs.
enum class PageLookup {
    None,
    TiebaPost,  // a Tieba post: the forum name
    BaiduUser,  // a Baidu page: the user behind "/profile/"
    RenrenUser, // a Renren user or public page: the numeric id
};

// What the driver derives from the text once the reader has returned (the
// reader may have changed the text).
enum class AfterReader {
    None,
    OwnerIsText,       // m_strOwnerDir = the text
    OwnerIsForum,      // m_strOwnerDir = the text as a GBK-encoded forum name
    TiebaPostForum,    // m_strListParam1 and m_strOwnerDir from the "kw=" of the text
};

enum class AutoDownload {
    Never,
    WhenOne, // when the list holds exactly one record
    Always,
};

struct SiteStep {
    QString text;                           // what the reader receives
    AlbumReader reader = AlbumReader::None;
    std::optional<int> subType;             // set before the reader; unset keeps it
    AlbumReader fallback = AlbumReader::None; // run when the list is still empty
    std::optional<int> fallbackSubType;
    std::optional<QString> ownerDir;        // set before the reader
    std::optional<QString> listParam1;
    std::optional<QString> listParam2;
    AfterReader after = AfterReader::None;
    PageLookup lookup = PageLookup::None;
    QString lookupUrl;                      // the page to fetch for lookup
    std::optional<QString> message;         // shown instead of running any reader
    const char *emptyMessage = nullptr;     // Text:: literal shown when nothing was found
    AutoDownload autoDownload = AutoDownload::Never;
};

// The step for site type listType and the trimmed input in its "http://" form.
// subType is the QQ sub-combo's selection for site type 0 (ignored otherwise).
// A type outside 0..19 gives a step without a reader.
SiteStep PrepareSiteStep(int listType, int subType, const QString &text);

// Completes a step whose lookup page was fetched: the reader's text (and the
// Tieba post's forum) come from the page.
void CompleteLookup(SiteStep &step, const QString &page);

// The forum name of a Tieba address as written in it (still URL-encoded):
// what follows "kw=", up to the next "/", "?", "#" or "&".
QString TiebaForumOfAddress(QString text);

// The reader's name as the catalogue spells it ("GetQzoneAlbumsV2"); empty for None.
const char *AlbumReaderName(AlbumReader reader);

// True when text is one or more of the digits 0-9 and nothing else.
bool IsDigitsOnly(const QString &text);
