#pragma once

// The paged pattern of the photo communities, written once. A reader
// describes its pages in a PagedTable (the page address, the next-page
// markers, the owner name, the narrowing, the separator and the fields of a
// piece) and runs it with ListAlbumPages or ListPhotoPages; the few steps in
// which a site reads differently are the table's two hooks.
//
// One run: page 1, 2, ... is requested; a page that fails, is empty or
// repeats the previous one ends the run. A page without any next-page marker
// is the last. On page 1 the owner name is taken. The page is narrowed, then
// split at the separator; piece 0 (before the first separator) is never
// read. Each piece's fields are read in the table's order, advancing unless
// fixed; a piece whose required field is empty is skipped. Album readers
// append each record, photo readers hand each photo to AddPhoto; both end
// as soon as the user asks them to stop. A page without pieces ends a photo
// run; an album run goes on while the page says there are more.

#include "core/AlbumRecord.h"
#include "net/PageSource.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class CVantrelCore;

// Where the value of a field goes.
enum class Slot : quint8 {
    Name,        // the album's strName
    Url,         // strUrl
    Cover,       // strCoverUrl
    Count,       // nPicCount, the decimal number at the value's start
    Photo,       // the photo's address
    Description, // the photo's description
    Key1,        // values a reader keeps for its own steps (the hooks)
    Key2,
    Key3,
};

enum FieldFlag : int {
    FIELD_FIXED = 0x01,      // read without advancing through the piece
    FIELD_REQUIRED = 0x02,   // an empty value skips the piece
    // Clean-ups of the value, applied in this order.
    FIELD_STRIP_TAGS = 0x04, // tags removed
    FIELD_UNESCAPE = 0x08,   // "\uXXXX" escapes decoded
    FIELD_UNSLASH = 0x10,    // "\/" becomes "/"
    FIELD_TRIM = 0x20,       // blanks at both ends removed
    // A count is read as an unsigned number (LeadingCount) unless it is
    // marked signed (LeadingNumber).
    FIELD_SIGNED = 0x40,
};

// One field of a piece: the value between start and the next end; without
// a start marker, what precedes the piece's first end marker (empty when it
// has none). Markers are string literals (the table keeps views of them).
struct PieceField {
    Slot slot;
    QStringView start;
    QStringView end;
    int flags = 0;
};

// How a page is cut into pieces and what is read from each.
struct PieceLayout {
    QStringView separator;
    QList<PieceField> fields;
};

// A narrowing step: drop through the marker, or cut at it. A missing marker
// leaves the page alone, or, when required, ends the run.
struct Narrowing {
    enum Kind : quint8 { DropThrough, CutAt };
    Kind kind;
    QStringView marker;
    bool required = false;
};

// What the hooks see of the piece being read.
struct PieceValues {
    // Album runs: the record being filled, fresh for every piece. Photo runs:
    // the album whose photos are read.
    ST_PERLISTRECORD record;
    QString photo;
    QString description;
    QString headers;        // the photo's header lines; the table's photoHeaders to start with
    QString keys[3];        // Slot::Key1..Key3
    QString pageAddress;    // the page the piece came from
    int pageNumber = 0;     // 1, 2, ...
    int pieceNumber = 0;    // 1 for the page's first piece
};

struct PagedTable {
    // The request every page is fetched with (PagedRequest gives the usual
    // one). With tries > 1 and a retryText, a reply holding that text is
    // asked for again (FetchPageRetrying).
    PageOptions request;
    QString retryText;
    // The address of page 1, 2, ...
    std::function<QString(int page)> address;
    // false: one page, without a next-page test or owner name.
    bool paged = true;
    // More pages follow while the page holds any of these, written as the
    // page's HTML has them ("&gt;" for a ">" the page escapes). None: pages
    // follow until one yields no piece.
    QList<QStringView> nextMarkers;
    // Page 1's owner name, the value between two markers, becomes the owner
    // folder; the fallback stands in when the page has none.
    QStringView ownerStart;
    QStringView ownerEnd;
    QString ownerFallback;
    QList<Narrowing> narrowing;
    // The first layout whose separator occurs in the narrowed page is used;
    // when none occurs, the page has no pieces.
    QList<PieceLayout> layouts;
    // Photo runs: the header lines of every photo, and whether a photo
    // without a description takes the album's name.
    QString photoHeaders;
    bool albumNameForBlankDescription = false;
    // Called with each page as read, before the owner name and the
    // narrowing; false ends the run.
    std::function<bool(const QString &page)> onPage;
    // Called with each piece once its fields are read; false skips the piece.
    std::function<bool(PieceValues &values)> onPiece;
    // Photo runs: a photo whose address needs a page of its own; it gets
    // the piece (onPiece done) and returns the address. It runs on any
    // thread, while the pages go on being read.
    std::function<QString(const PieceValues &values)> photoFromPage;
};

// The request of a community page: GET, 20 s, one attempt, gzip accepted,
// the reply inflated and read with textFlags (TEXT_UTF8, kAnsiText,
// TEXT_BIG5).
inline constexpr int kAnsiText = 0;
PageOptions PagedRequest(int textFlags);

// Runs an album-list table; returns the number of albums appended.
int ListAlbumPages(CVantrelCore &wnd, const PagedTable &table);
// Runs a photo-list table for the album at position; returns the number of
// photos handed to AddPhoto.
int ListPhotoPages(CVantrelCore &wnd, int position, const PagedTable &table);

// A page fetched up to options.tries times, options.retryDelaySec apart: an
// attempt that fails, or whose text holds retryText, is made again. The
// pause ends at once when options.stopRequested says so (the result is then
// nullopt). When every attempt held retryText, the last text is returned, so
// that a reader can show what the site said.
std::optional<QString> FetchPageRetrying(CVantrelCore &wnd, const QString &url, const PageOptions &options,
                                         QStringView retryText);

// "http://", the host and the path (with its query).
QString SiteAddress(const char *host, QStringView pathAndQuery);
