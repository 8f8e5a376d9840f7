#pragma once

#include <QString>
#include <QStringView>

#include <climits>

// The site catalogue: which readers serve a (ListType, ListSubType) pair.
// Reader names are data here; the two drivers call the readers through a
// fixed switch that follows this table.

inline constexpr int kSiteTypeCount = 20;   // ListType 0..19
inline constexpr int kSoftDataSlots = 24;   // settings slots; 20..23 unused
inline constexpr int kAnySubType = INT_MIN; // row serves every sub-type
inline constexpr int kElseSubType = INT_MIN + 1; // every sub-type no other row names

struct CatalogueRow {
    int listType;
    int subType;             // a value, kAnySubType or kElseSubType
    const char *albumReader; // e.g. "GetQzoneAlbumsV2"
    const char *photoReader; // e.g. "GetQzonePhotos"
};

struct SiteInfo {
    int listType;
    const char *shortName;   // command line: qzone, baidu, ...
    const char *service;     // catalogue service name
    const char *comboText;   // the site combo's entry
};

// The row for the pair, or nullptr when the type is outside the catalogue.
const CatalogueRow *FindCatalogueRow(int listType, int subType);
// All rows, in catalogue order.
QList<CatalogueRow> CatalogueRows();

// Site type facts; nullptr / empty for types outside 0..19.
const SiteInfo *FindSite(int listType);
QString ServiceName(int listType);
QString SiteComboText(int listType);
// The site type of a short name or decimal index; -1 when unknown.
int SiteTypeFromName(QStringView name);
