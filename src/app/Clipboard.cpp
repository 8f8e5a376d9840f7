/*
 * Reads the clipboard's text, giving an empty string without a clipboard.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

QString ReadClipboardText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}
