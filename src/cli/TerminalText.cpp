/*
 * Swaps each control character for one '?', so the length stays: ESC followed by [2K becomes ?[2K.
 */
#include "cli/TerminalText.h"

QString TerminalText(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = (u < 0x20 && u != u'\n' && u != u'\t') || (u >= 0x7F && u <= 0x9F);
        shown.append(control ? QChar(u'?') : c);
    }
    return shown;
}
