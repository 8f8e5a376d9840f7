/*
 * Converts the pacing setting between its text in seconds and whole milliseconds, so "0.2-1.5"
 * becomes 200 and 1500 and is written back the same way. A single number fills both bounds.
 */
#include "net/Pacing.h"

#include <cmath>

namespace {

constexpr double kLongestSec = 3600;

std::optional<int> Milliseconds(QStringView text)
{
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > kLongestSec)
        return std::nullopt;
    return int(std::lround(seconds * 1000));
}

QString Seconds(int ms)
{
    return QString::number(ms / 1000.0, 'g', 6);
}

} // namespace

std::optional<Pacing> ParsePacing(QStringView text)
{
    // The first dash splits the range, so "-1" has an empty left part, which fails to parse and
    // refuses the whole text.
    const qsizetype dash = text.indexOf(u'-');
    const std::optional<int> low = Milliseconds(dash < 0 ? text : text.first(dash));
    const std::optional<int> high = dash < 0 ? low : Milliseconds(text.sliced(dash + 1));
    if (!low || !high || *high < *low)
        return std::nullopt;
    return Pacing{*low, *high};
}

QString PacingText(const Pacing &pacing)
{
    if (!pacing.IsOn())
        return QStringLiteral("0");
    if (pacing.minMs == pacing.maxMs)
        return Seconds(pacing.minMs);
    return Seconds(pacing.minMs) + u'-' + Seconds(pacing.maxMs);
}
