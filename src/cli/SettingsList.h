#pragma once

// `sorvane-cli settings`: a site's download parameters, naming settings and
// options as soft.dat holds them, by the names `settings --set` takes.

#include "core/SoftData.h"

#include <QList>
#include <QString>

// One block per site: a header line, then "KEY=VALUE  what it does" lines
// under "download", "naming" and "options" (texts in double quotes).
QString SettingsText(const SoftData &data, const QList<int> &sites);
// One object per site {"site":0,"name":"qzone","service":...,"download":{...},
// "naming":{...},"options":{"fix-order":{"on":true,"offered":true,"label":...}}};
// several sites: {"sites":[...]}.
QString SettingsJson(const SoftData &data, const QList<int> &sites, bool oneSite);
