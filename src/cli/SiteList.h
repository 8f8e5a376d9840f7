#pragma once

// `sorvane-cli sites`: every site type and sub-type of the site table, with
// the --site name that chooses it, what to type, whether it needs a login
// and the page to log in on.

#include <QString>

// One line per row under a header, columns padded to line up.
QString SiteListText();
// One JSON object: {"sites":[{"site":0,"name":"qzone",...}]}.
QString SiteListJson();
