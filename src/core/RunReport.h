#pragma once

// The texts that tell the user how a run ended: a download's end state, one
// album's outcome, and the cause of an album list that stayed empty.

#include "core/VantrelCore.h"
#include "net/NetSession.h"
#include "net/PageSource.h"

#include <QString>

// "下载完毕：40张，失败0张，跳过2个相册", or "已终止：已下载14/40张" after a stop.
QString DownloadEndText(const DownloadTotals &totals);
// "限速等待3次，退避1次，续传0字节"; empty when a run neither waited nor
// resumed, so a plain run's log stays as it was.
QString TransferCountsText(const Net::TransferCounts &counts);
// "完成", "失败3", "已跳过：加密相册" or "已终止".
QString AlbumOutcomeText(const AlbumOutcome &outcome);
// Why an album gave no photo: its access note, or that nothing was found.
QString SkipReason(quint32 albumFlags);
// A fetcher's reason in the user's words where it is a common one
// ("连接超时"); other reasons as they are.
QString CauseText(const QString &error);
// A failed request in the user's words: "HTTP 404" for an error reply,
// "无法连接 host：连接超时" (refused, unknown host, ...) when none came.
QString FetchFailureText(const FetchFailure &failure);
// The last failure of a list run as one line; empty when there was none.
QString ListFailureLine(const IPageSource &pages);
