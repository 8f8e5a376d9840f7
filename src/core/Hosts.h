#pragma once

// Every host name the program speaks to, one entry per role, and the address
// fragments that recognise a site. The sites' real names; tests reach them
// through the connect-to mapping, never through a test-only host.

namespace Host {
// QQ services
inline constexpr char kQzoneUserHome[] = "user.qzone.qq.com";   // home pages, Referer, cookies
inline constexpr char kQzoneRoute[] = "route.store.qq.com";     // GetRoute
} // namespace Host
