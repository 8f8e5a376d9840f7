#pragma once

// The cache-busting random fraction as a query value. The fraction ends
// with a line feed; it travels percent-encoded, so that no control
// character stands in a request line wherever the value sits in the query
// (the fetcher trims an address's trailing white space, which would
// silently drop a raw one at the end).

#include "text/TextToolkit.h"

#include <QString>

inline QString QueryFraction()
{
    QString fraction = RandomFraction();
    return fraction.replace(u'\n', QLatin1String("%0A"));
}
