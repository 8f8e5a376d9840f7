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
inline constexpr char kTencentWeiboApi[] = "api.t.qq.com";      // album service and its proxy page (Referer)
inline constexpr char kQqGroup[] = "qun.qq.com";                // group home pages, cookies
inline constexpr char kQqGroupPhoto[] = "qun.photo.qq.com";     // the group photo service
inline constexpr char kQqLogin[] = "xui.ptlogin2.qq.com";       // where a page that wants a login sends the browser
inline constexpr char kQqLoginOld[] = "ui.ptlogin2.qq.com";

// --- Baidu ------------------------------------------------------------------
inline constexpr char kBaiduDomain[] = "baidu.com";
inline constexpr char kTieba[] = "tieba.baidu.com";
inline constexpr char kBaiduAlbum[] = "xiangce.baidu.com";
inline constexpr char kBaiduForumImage[] = "imgsrc.baidu.com";   // Tieba photos by id
inline constexpr char kBaiduPassport[] = "passport.baidu.com";   // login, and the security check
inline constexpr char kBaiduWappass[] = "wappass.baidu.com";     // the security check's verification page

// --- NetEase ----------------------------------------------------------------
inline constexpr char kNeteaseDomain[] = "163.com";
inline constexpr char kNeteasePp[] = "pp.163.com";            // photo community, and its user sub-hosts
inline constexpr char kNeteasePhoto[] = "photo.163.com";
inline constexpr char kNeteaseLogin[] = "reg.163.com";
inline constexpr char kNeteasePpUserSuffix[] = ".pp.163.com";  // someone.pp.163.com: a user's own community host
inline constexpr char kNeteaseBlogImage[] = "bimg.126.net";     // imgN.bimg.126.net: blog images ("/photo/" paths)
inline constexpr char kNeteasePhotoImage[] = "ph.126.net";      // imgN.ph.126.net: album images
inline constexpr char kNeteaseBlogImagePlain[] = "img.bimg.126.net";
inline constexpr char kNeteasePhotoImagePlain[] = "img.ph.126.net";
inline constexpr char kNeteaseDefaultImage[] = "photo.163.com"; // the album service's default covers

// --- Renren -----------------------------------------------------------------
inline constexpr char kRenrenDomain[] = "renren.com";
inline constexpr char kRenren[] = "www.renren.com";
inline constexpr char kRenrenPage[] = "page.renren.com";      // public pages
inline constexpr char kRenrenZhan[] = "zhan.renren.com";
inline constexpr char kRenrenPhoto[] = "photo.renren.com";     // albums and photos of users

// --- Sina and Weibo ---------------------------------------------------------
inline constexpr char kSinaDomain[] = "sina.com";
inline constexpr char kWeiboDomain[] = "weibo.com";
inline constexpr char kWeibo[] = "weibo.com";
inline constexpr char kSinaBlog[] = "blog.sina.com.cn";
inline constexpr char kSinaBlogPhoto[] = "photo.blog.sina.com.cn"; // the blog's photo categories
inline constexpr char kWeiboPhoto[] = "photo.weibo.com";           // Weibo albums and their photos
inline constexpr char kSinaCnDomain[] = "sina.com.cn";     // the blog's login cookies
inline constexpr char kWeiboWww[] = "www.weibo.com";
inline constexpr char kWeiboPassport[] = "passport.weibo.com"; // the visitor system and the login
inline constexpr char kSinaLogin[] = "login.sina.com.cn";

// --- Photo communities ------------------------------------------------------
inline constexpr char k56Domain[] = "56.com";
inline constexpr char k56Photo[] = "photo.56.com";             // album index and album photo pages
inline constexpr char k56User[] = "user.56.com";
inline constexpr char kPocoDomain[] = "poco.cn";
inline constexpr char kPocoMy[] = "my.poco.cn";
inline constexpr char kYupooDomain[] = "yupoo.com";
inline constexpr char kYupooDot[] = ".yupoo.com";             // user.yupoo.com: the user before it
inline constexpr char kYupooV[] = "v.yupoo.com";
inline constexpr char kYupooVSub[] = ".v.yupoo.com";          // user.v.yupoo.com
inline constexpr char kYupooWww[] = "www.yupoo.com";
inline constexpr char k51Domain[] = "51.com";
inline constexpr char k51Home[] = "home.51.com";              // a user's photo pages and their data view
inline constexpr char kZolDomain[] = "zol.com.cn";
inline constexpr char kZolPhoto[] = "photo.zol.com.cn";         // a user's albums and album pages
inline constexpr char kPchomeDomain[] = "pchome.com.tw";
inline constexpr char kPchomePhoto[] = "photo.pchome.com.tw";   // albums, photo pages and the photos
inline constexpr char kMokoDomain[] = "moko.cc";
inline constexpr char kMokoWww[] = "www.moko.cc";
inline constexpr char kBabytreeDomain[] = "babytree.com";
inline constexpr char kBabytreeHome[] = "home.babytree.com";  // users' photo lists, first kind
inline constexpr char kBabytreeWww[] = "www.babytree.com";    // users' album tab, second kind
inline constexpr char kPconlineDomain[] = "pconline.com.cn";
inline constexpr char kPconlinePhoto[] = "my.pconline.com.cn";
inline constexpr char kHupuDomain[] = "hupu.com";
inline constexpr char kHupuMy[] = "my.hupu.com";             // users' albums and photo pages
inline constexpr char kHupuPassport[] = "passport.hupu.com";
inline constexpr char kInstagramDomain[] = "instagram.com";
inline constexpr char kInstagram[] = "www.instagram.com";     // a user's page and its media pages
inline constexpr char kInstagramApi[] = "i.instagram.com";    // the app's API
inline constexpr char kInstagramCdn[] = "scontent.cdninstagram.com"; // the photo CDN
inline constexpr char kHuabanDomain[] = "huaban.com";
inline constexpr char kHuaban[] = "huaban.com";              // boards and their pin batches
inline constexpr char kHuabanImage[] = "img.hb.aicdn.com";   // where pin images live unless a batch names another

// --- Shops ------------------------------------------------------------------
inline constexpr char kTaobaoDomain[] = "taobao.com";
inline constexpr char kTaobaoLogin[] = "login.taobao.com";
inline constexpr char kTaobaoItem[] = "item.taobao.com";
inline constexpr char kTaobaoMeal[] = "meal.taobao.com";       // package items, read in place of the item page
// An item page that is a package names the package page in single quotes.
inline constexpr char kTaobaoMealPageQuoted[] = "'http://meal.taobao.com/item.htm'";
// The item-description service (dsc.taobaocdn.com): scheme and first label.
inline constexpr char kTaobaoDescPrefix[] = "http://dsc";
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
inline constexpr char kBaidu[] = "https://passport.baidu.com/v2/?login";
inline constexpr char kNetease[] = "https://reg.163.com/";
inline constexpr char kRenren[] = "https://www.renren.com/";
inline constexpr char kYupoo[] = "https://www.yupoo.com/account/login/";
inline constexpr char kMoko[] = "https://www.moko.cc/login.html";
inline constexpr char kWeibo[] = "https://weibo.com/";
inline constexpr char kTaobao[] = "https://login.taobao.com/member/login.jhtml";
inline constexpr char k56[] = "https://user.56.com/login";
inline constexpr char kHupu[] = "https://passport.hupu.com/login";
} // namespace LoginPage
