#pragma once

#include "SiteSimulator.h"

// The simulator of the login-browser tests: the Qzone fixtures and a login
// page that sets cookies. It starts before the browser engine, which learns
// its address once (host-resolver rules).
SiteSimulator &BrowserSite();
