#pragma once

// What the shop readers (Taobao and Tmall, 1688, JD) share: their page
// requests, the notices after an item, the diagnostic dumps and the small
// cutting steps their pages have in common.

#include "net/PageSource.h"

#include <QString>
#include <QStringView>

class CVantrelCore;

// The diagnostic dumps. They go into the settings folder, never into a
// folder the current directory or a page could choose, and hold nothing but
// the page text.
inline constexpr char kTaobaoTmpFile[] = "taobao.tmp";
inline constexpr char kLogErrFile[] = "log.err";

// A shop page request: GET, 20 s for the connection and the reply, one
// attempt, the given header lines and text flags.
PageOptions ShopPageOptions(const QString &headers, int textFlags);

// Writes the page text, UTF-16LE after a byte-order mark, to name in the
// settings folder, replacing an older dump.
bool WriteShopDump(CVantrelCore &wnd, const char *name, const QString &text);
// An item page without the block a photo reader looks for: the page goes to
// log.err and the user is asked to send it.
void ReportUnreadableItemPage(CVantrelCore &wnd, const QString &text);

// The notice shown after an item's main images were listed.
void ShowShopNotice(CVantrelCore &wnd);
// The notice shown when a 1688 or JD page names no shop or item.
void Show1688Notice(CVantrelCore &wnd);

// An address as an image list writes it: what precedes the piece's first
// double quote; empty when there is none.
QString TextBeforeQuote(const QString &piece);
