#pragma once

// The site table: everything the program knows about a site type in one row,
// and one row per sub-type for its readers. The album-list and download
// drivers, address recognition, the command line's --site names, the site
// combo, the login menu and the settings menu all read it. Adding a site type
// is one reader file and one row here.

#include "core/SiteSteps.h"
#include "net/Pacing.h"

#include <QMap>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <climits>
#include <span>

class CVantrelCore;

inline constexpr int kSiteTypeCount = 20;        // ListType 0..19
inline constexpr int kSoftDataSlots = 24;        // settings slots; 20..23 unused
inline constexpr int kAnySubType = INT_MIN;      // the row serves every sub-type
inline constexpr int kElseSubType = INT_MIN + 1; // every sub-type no other row names
inline constexpr int kNoSubType = INT_MIN + 2;   // no fall-back sub-type

using AlbumListReader = void (*)(QString &input, CVantrelCore &wnd);
using PhotoListReader = void (*)(CVantrelCore &wnd, int position);

// A reader with the name it is known by (tests and the site list show it).
struct AlbumReaderRef {
    const char *name = nullptr;
    AlbumListReader run = nullptr;
};
struct PhotoReaderRef {
    const char *name = nullptr;
    PhotoListReader run = nullptr;
};

// Does the list start a download by itself when it ends?
enum class AutoDownload {
    Never,
    WhenOne, // when the list holds exactly one album
    Always,
};

// Whether a user must log in (in the login browser, or with --cookies) for
// the site to answer.
enum class LoginNeed {
    No,
    Sometimes, // public albums work without; private ones, or more of them, need a login
    Yes,
};

// One sub-type of a site type: its readers and what the list driver does
// around them.
struct SiteRow {
    int subType;                         // a value, kAnySubType or kElseSubType
    AlbumReaderRef albums;
    PhotoReaderRef photos;
    AlbumReaderRef albumsFallback = {};  // run when albums found nothing
    int fallbackSubType = kNoSubType;    // or: when nothing was found, this sub-type's row runs
    PhotoReaderRef photosFallback = {};  // run when photos gave no photo
    const char *emptyMessage = nullptr;  // Text:: message when the list stays empty
    AutoDownload autoDownload = AutoDownload::Never;
    // The site list (sorvane-cli, docs/sites.md): what to type, the login,
    // and whether the readers are built.
    const char *example = "";
    LoginNeed login = LoginNeed::No;
    bool built = false;
};

// A domain fragment that selects the QQ sub-combo entry (site type 0).
struct SubTypeDomain {
    const char *domain;
    int subType;
};

// An item of the login menu: the page the login browser opens. Items are
// listed in menuOrder. An item serves its site type's sub-type subType, or
// every sub-type that no other item of the type names.
struct LoginItem {
    const char *text;
    const char *page;
    int menuOrder;
    int subType = kAnySubType;
};

struct SiteType {
    int listType;
    const char *shortName;               // the command line's --site name
    const char *service;
    const char *comboText;               // the site combo's entry
    std::span<const char *const> domains; // recognition: address fragments, in order
    std::span<const SubTypeDomain> subTypeDomains;
    PrepareStep prepare;                 // cuts the input down for the readers
    std::span<const SiteRow> rows;
    std::span<const LoginItem> logins;
    quint16 ownOptions = 0;              // OPT_ bits offered only for this site type
};

// What the program knows of a site type's defences against fast clients.
struct SiteGuard {
    int listType;
    // Page and API hosts paced by default (image hosts never are): the
    // sites known to ban clients that ask too fast.
    std::span<const char *const> pacedHosts;
    Pacing pacing;
    // A page request that ends on one of these hosts (after redirects) met
    // a login wall, and a page holding one of the markers is a
    // verification page: neither is an empty album.
    std::span<const char *const> loginHosts;
    std::span<const char *const> blockMarkers;
};
// The guard of a site type; nullptr when the program knows none.
const SiteGuard *FindSiteGuard(int listType);
std::span<const SiteGuard> SiteGuards();
// The pacing of every site type's paced hosts: the site's own setting
// from sitePacing (by site type) where there is one, else the default.
// Applied to the process's host gates.
void ApplySitePacing(const QMap<int, Pacing> &sitePacing);
// The address to open when a page request to a site of listType met a
// login or verification page: finalUrl (where the request ended after
// redirects) on a login host, or the requested url when the page holds a
// marker. Empty when the page is none of these.
QString BlockedPage(int listType, const QString &url, const QString &finalUrl, const QString &page);

// Every site type, in ListType order (the site combo's order).
std::span<const SiteType> SiteTypes();
// nullptr for a type outside 0..19.
const SiteType *FindSiteType(int listType);
// The row serving (listType, subType): an exact sub-type, else an "any" row,
// else the "else" row; nullptr when there is none.
const SiteRow *FindSiteRow(int listType, int subType);

QString ServiceName(int listType);
QString SiteComboText(int listType);
// The site type of a short name (any letter case) or decimal index; -1 when unknown.
int SiteTypeFromName(QStringView name);
// Whether the option bit is offered while listType is selected: an option
// some site type owns is offered only for that type.
bool OptionOffered(quint16 bit, int listType);
// The login menu's items in menu order.
QList<LoginItem> LoginItems();
// The login item a sub-type of a site type logs in with; nullptr when the
// site type has none.
const LoginItem *LoginItemFor(int listType, int subType);

// How the site list words a login need and a row's sub-type.
QString LoginNeedText(LoginNeed need);
QString SubTypeText(int subType);

// The text of the site list: one Markdown table row per site type and
// sub-type (docs/sites.md holds it).
QString SiteSupportTable();

// The photo side: runs the photo-list reader of (m_nListType,
// m_nListSubType) for the album at position, and the row's fall-back when
// it gave no photo. False when the site type is outside the table.
bool RunPhotoListReader(CVantrelCore &wnd, int position);
