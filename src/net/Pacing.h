#pragma once

// Request pacing: the least time between two requests to one host, drawn at
// random between minMs and maxMs for every request so that the requests do
// not keep a fixed rhythm a site can spot.

#include <QString>
#include <QStringView>

#include <optional>

struct Pacing {
    int minMs = 0;
    int maxMs = 0; // >= minMs; 0: no pacing
    bool IsOn() const { return maxMs > 0; }
    friend bool operator==(const Pacing &, const Pacing &) = default;
};

// "0.5" (seconds) or "0.2-1.5" (a range); "0" is pacing off. Blanks around
// the numbers are allowed. nullopt for anything else, a range whose end is
// before its start, or more than an hour.
std::optional<Pacing> ParsePacing(QStringView text);
// The setting as ParsePacing reads it: "0", "0.5" or "0.2-1.5".
QString PacingText(const Pacing &pacing);
