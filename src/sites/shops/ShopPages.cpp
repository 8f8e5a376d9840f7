#include "sites/shops/ShopPages.h"

#include "core/Messages.h"
#include "core/StoredTexts.h"
#include "core/VantrelCore.h"
#include "sites/ReaderKit.h"
#include "text/TextToolkit.h"

PageOptions ShopPageOptions(const QString &headers, int textFlags)
{
    PageOptions options;
    options.headers = headers;
    options.textFlags = textFlags;
    options.timeoutMs = 20000;
    options.connectTimeoutMs = 20000;
    options.tries = 1;
    return options;
}

bool WriteShopDump(CVantrelCore &wnd, const char *name, const QString &text)
{
    return WriteUtf16File(wnd.WorkDir(), QString::fromLatin1(name), ToUtf16Le(text));
}

void ReportUnreadableItemPage(CVantrelCore &wnd, const QString &text)
{
    WriteShopDump(wnd, kLogErrFile, text);
    wnd.Ui().Message(Msg(Text::kShopPageUnreadable2));
}

void ShowShopNotice(CVantrelCore &wnd)
{
    wnd.Ui().Message(Deciphered(StoredText::ShopNotice));
}

void Show1688Notice(CVantrelCore &wnd)
{
    wnd.Ui().Message(Deciphered(StoredText::Notice1688));
}

QString TextBeforeQuote(const QString &piece)
{
    return TextBefore(piece, u"\"");
}
