#pragma once

// Every host name the program speaks to, one entry per role, and the domain
// fragments that recognise a site's address. These are the sites' real names;
// tests reach them through the connect-to mapping, never a test-only host.
//
// A "domain" entry is a fragment tested as a plain substring of an address
// (address recognition, site steps); a "host" entry is a name requests go to.

namespace Host {

// --- QQ services ------------------------------------------------------------
inline constexpr char kQqDomain[] = "qq.com";
inline constexpr char kQzoneUserHome[] = "user.qzone.qq.com"; // home pages, Referer, cookies, album pages
inline constexpr char kQzoneRoute[] = "route.store.qq.com";   // GetRoute
inline constexpr char kTencentWeibo[] = "t.qq.com";
inline constexpr char kTencentWeiboHome[] = "http://t.qq.com/"; // the home-page address prefix
inline constexpr char kQqGroup[] = "qun.qq.com";                // group home pages, cookies
inline constexpr char kQqGroupPhoto[] = "qun.photo.qq.com";     // the group photo service

// --- Baidu ------------------------------------------------------------------
inline constexpr char kBaiduDomain[] = "baidu.com";
inline constexpr char kTieba[] = "tieba.baidu.com";
inline constexpr char kBaiduAlbum[] = "xiangce.baidu.com";
inline constexpr char kBaiduSpace[] = "hi.baidu.com";         // personal-space home (login)

// --- NetEase ----------------------------------------------------------------
inline constexpr char kNeteaseDomain[] = "163.com";
inline constexpr char kNeteasePp[] = "pp.163.com";            // photo community, and its user sub-hosts
inline constexpr char kNeteasePhoto[] = "photo.163.com";
inline constexpr char kNeteaseLogin[] = "reg.163.com";

// --- Renren -----------------------------------------------------------------
inline constexpr char kRenrenDomain[] = "renren.com";
inline constexpr char kRenren[] = "www.renren.com";
inline constexpr char kRenrenPage[] = "page.renren.com";      // public pages
inline constexpr char kRenrenZhan[] = "zhan.renren.com";

// --- Sina and Weibo ---------------------------------------------------------
inline constexpr char kSinaDomain[] = "sina.com";
inline constexpr char kWeiboDomain[] = "weibo.com";
inline constexpr char kWeibo[] = "weibo.com";
inline constexpr char kSinaBlog[] = "blog.sina.com.cn";
inline constexpr char kSinaCnDomain[] = "sina.com.cn";     // the blog's login cookies

// --- Photo communities ------------------------------------------------------
inline constexpr char k56Domain[] = "56.com";
inline constexpr char k56Photo[] = "photo.56.com";
inline constexpr char k56User[] = "user.56.com";
inline constexpr char kPocoDomain[] = "poco.cn";
inline constexpr char kPocoMy[] = "my.poco.cn";
inline constexpr char kYupooDomain[] = "yupoo.com";
inline constexpr char kYupooDot[] = ".yupoo.com";             // user.yupoo.com: the user before it
inline constexpr char kYupooV[] = "v.yupoo.com";
inline constexpr char kYupooVSub[] = ".v.yupoo.com";          // user.v.yupoo.com
inline constexpr char kYupooWww[] = "www.yupoo.com";
inline constexpr char k51Domain[] = "51.com";
inline constexpr char kZolDomain[] = "zol.com.cn";
inline constexpr char kPchomeDomain[] = "pchome.com.tw";
inline constexpr char kMokoDomain[] = "moko.cc";
inline constexpr char kMokoWww[] = "www.moko.cc";
inline constexpr char kBabytreeDomain[] = "babytree.com";
inline constexpr char kPconlineDomain[] = "pconline.com.cn";
inline constexpr char kPconlinePhoto[] = "my.pconline.com.cn";
inline constexpr char kHupuDomain[] = "hupu.com";
inline constexpr char kHupuPassport[] = "passport.hupu.com";
inline constexpr char kInstagramDomain[] = "instagram.com";
inline constexpr char kHuabanDomain[] = "huaban.com";

// --- Shops ------------------------------------------------------------------
inline constexpr char kTaobaoDomain[] = "taobao.com";
inline constexpr char kTaobaoLogin[] = "login.taobao.com";
inline constexpr char kTmallDomain[] = "tmall.com";
inline constexpr char k1688Domain[] = "1688.com";
inline constexpr char kJdDomain[] = "jd.com";
inline constexpr char kJdItem[] = "item.jd.com";

} // namespace Host

// The login menu's start pages (the login browser opens them; the sites
// redirect to their current login forms).
namespace LoginPage {
inline constexpr char kQzone[] = "https://user.qzone.qq.com/";  // the QQ number may follow
inline constexpr char kTencentWeibo[] = "https://t.qq.com/";
inline constexpr char kBaidu[] = "https://hi.baidu.com/";
inline constexpr char kNetease[] = "https://reg.163.com/";
inline constexpr char kRenren[] = "https://www.renren.com/";
inline constexpr char kYupoo[] = "https://www.yupoo.com/account/login/";
inline constexpr char kMoko[] = "https://www.moko.cc/login.html";
inline constexpr char kWeibo[] = "https://weibo.com/";
inline constexpr char kTaobao[] = "https://login.taobao.com/member/login.jhtml";
inline constexpr char k56[] = "https://user.56.com/login";
inline constexpr char kHupu[] = "https://passport.hupu.com/login";
} // namespace LoginPage
