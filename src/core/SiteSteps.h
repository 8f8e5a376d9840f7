#pragma once

// The album-list driver's site steps as data: how the input is cut down for
// each site type, which sub-type it leads to and what the driver sets for the
// photo side. Plain functions without side effects, so that every site's
// preparation can be checked with a table of inputs; GetListFunc carries the
// plan out with the readers the site table names.

#include <QString>

#include <optional>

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

// The reader that runs is the site table's row for the site type and the
// sub-type as the step leaves it.
struct SiteStep {
    QString text;                           // what the reader receives
    std::optional<int> subType;             // set before the reader; unset keeps it
    std::optional<QString> ownerDir;        // set before the reader
    std::optional<QString> listParam1;
    std::optional<QString> listParam2;
    AfterReader after = AfterReader::None;
    PageLookup lookup = PageLookup::None;
    QString lookupUrl;                      // the page to fetch for lookup
    std::optional<QString> message;         // shown instead of running any reader
};

// A site type's step: the trimmed input in its "http://" form cut down for
// its readers. subType is the sub-type when the list starts (the QQ
// sub-combo's selection for site type 0, else -1).
using PrepareStep = SiteStep (*)(int subType, const QString &text);

// The step for site type listType from the site table; a type outside the
// table gives an empty step (no reader runs).
SiteStep PrepareSiteStep(int listType, int subType, const QString &text);

// The steps of the site types, each named after its site.
SiteStep PrepareQq(int subType, const QString &text);
SiteStep PrepareBaidu(int subType, const QString &text);
SiteStep PrepareNetease(int subType, const QString &text);
SiteStep PrepareRenren(int subType, const QString &text);
SiteStep PrepareSina(int subType, const QString &text);
SiteStep Prepare56(int subType, const QString &text);
SiteStep PreparePoco(int subType, const QString &text);
SiteStep PrepareYupoo(int subType, const QString &text);
SiteStep Prepare51(int subType, const QString &text);
SiteStep PrepareZol(int subType, const QString &text);
SiteStep PreparePchome(int subType, const QString &text);
SiteStep PrepareShop(int subType, const QString &text);
SiteStep PrepareMoko(int subType, const QString &text);
SiteStep PrepareBabytree(int subType, const QString &text);
SiteStep PreparePconline(int subType, const QString &text);
SiteStep PrepareJd(int subType, const QString &text);
SiteStep PrepareInstagram(int subType, const QString &text);
SiteStep PrepareHuaban(int subType, const QString &text);
// The text as typed (the readers take the whole address).
SiteStep PrepareAsTyped(int subType, const QString &text);

// Completes a step whose lookup page was fetched: the reader's text (and the
// Tieba post's forum) come from the page.
void CompleteLookup(SiteStep &step, const QString &page);

// The forum name of a Tieba address as written in it (still URL-encoded):
// what follows "kw=", up to the next "/", "?", "#" or "&".
QString TiebaForumOfAddress(QString text);

// True when text is one or more of the digits 0-9 and nothing else.
bool IsDigitsOnly(const QString &text);
