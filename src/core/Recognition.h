#pragma once

// Recognising the site of a typed or pasted address, for the site combo and
// the QQ sub-combo of the GUI and for the command line without --site.

#include <QString>

// The QQ sub-combo's entries (site type 0).
enum QqSubType : int {
    QQ_SUB_QZONE = 0,
    QQ_SUB_GROUP = 1,
    QQ_SUB_TENCENT_WEIBO = 2,
};

// A typed "https://" address stands for its "http://" form: every test and cut
// of the driver and the recognition is made on the "http://" form, and the
// fetcher follows the sites' redirects back to https.
QString HttpForm(const QString &text);

// The site type whose domain an address names, by the order of the table;
// -1 when the text names no supported site. Type 19 is never returned (an
// address of the NetEase photo community selects 2).
int SiteTypeOfAddress(const QString &text);

struct SiteChoice {
    int site = 0;  // site combo selection
    int qqSub = 0; // QQ sub-combo selection (meaningful for site 0)
    bool operator==(const SiteChoice &) const = default;
};

// The selections after the input box's text changed to text, starting from
// the current ones. Text without "http://" changes nothing; an address of an
// unsupported host keeps the site; choosing site 0 resets the sub-combo to
// Qzone before the Tencent Weibo and QQ group hosts are looked for.
SiteChoice RecogniseAddress(const QString &text, SiteChoice current);
