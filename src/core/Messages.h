#pragma once

// Every fixed text the program shows: message boxes, status lines, button
// texts and captions (namespace Text), and the labels of the desktop
// program's controls, menus and dialogs (namespace UiText). UTF-8 literals in printf form where they carry numbers;
// use Msg() for plain ones and QString::asprintf() for the formats.

#include <QString>

// Decodes up to the terminating null and builds a new QString on each call. It fills in no
// placeholders: a format passed here would show its %d to the user.
inline QString Msg(const char *utf8) { return QString::fromUtf8(utf8); }

namespace Text {
// Album notes and counts
inline constexpr char kCountUnknown[] = "未知";
inline constexpr char kNoteEncrypted[] = "加密相册";
inline constexpr char kNotePrivate[] = "私密相册";
inline constexpr char kNoteFriends[] = "好友可见";

// Main window
inline constexpr char kCaption[] = "Torvik多功能Sorvane";
// With QString::asprintf(), %s expects a const char * to UTF-8 bytes, so a QString argument must
// be converted first, for example with toUtf8().constData().
inline constexpr char kVersionLine[] = "版本号：%s";
inline constexpr char kAboutTitle[] = "关于";
inline constexpr char kPromptCaption[] = "提示";

// Album list (buttons, captions, status lines)
inline constexpr char kGetList[] = "获取相册";
inline constexpr char kStopList[] = "终止获取";
inline constexpr char kAlbumListCaption[] = "相册列表";
inline constexpr char kAlbumListCount[] = "相册列表(共%d个)";
inline constexpr char kListBusy[] = "正在获取相册列表，请稍等...";
inline constexpr char kListDone[] = "获取相册列表完成，共%d个";
// A site answered with a login or verification page instead of the list.
inline constexpr char kBlockedAsk[] = "需要登录或验证：在浏览器中完成后点击继续";
inline constexpr char kListBlocked[] = "获取相册列表未完成：需要登录或验证";
// A host refused requests for coming too fast: the host and the seconds waited.
inline constexpr char kHostBackoff[] = "%s 限速，等待 %d 秒";
inline constexpr char kListThreadFailed[] = "相册列表线程创建失败，请重试";
inline constexpr char kOutOfMemory[] = "内存分配失败";

// Download
inline constexpr char kDownload[] = "下载";
inline constexpr char kStopDownload[] = "终止下载";
inline constexpr char kSavePathMissing[] = "请先设置保存路径";
inline constexpr char kSavePathBad[] = "请检测设置的保存路径是否有误";
inline constexpr char kListTypeError[] = "Error ListType Code.";
inline constexpr char kPoolThreadFailed[] = "图片下载线程创建失败，请重试";
inline constexpr char kDownloadThreadFailed[] = "下载线程创建失败，请重试";
inline constexpr char kAlbumProgress[] = "正在下载第%d/%d个图集";
inline constexpr char kDots[] = "......";
inline constexpr char kDownloadStarted[] = "已开始下载图片";
inline constexpr char kDownloadDone[] = "下载完毕";
inline constexpr char kPhotosListed[] = "已获取到%d张图片信息";
inline constexpr char kPhotosDownloaded[] = "已下载%d/%d......";
// How a download ended, and what became of each album.
inline constexpr char kDownloadSummary[] = "下载完毕：%d张，失败%d张，跳过%d个相册";
inline constexpr char kDownloadStopped[] = "已终止：已下载%d/%d张";
// What pacing, back-off and resumed transfers did in a download run.
inline constexpr char kTransferCounts[] = "限速等待%lld次，退避%lld次，续传%lld字节";
inline constexpr char kAlbumDone[] = "完成";
inline constexpr char kAlbumFailed[] = "失败%d";
inline constexpr char kAlbumSkipped[] = "已跳过：%1";
inline constexpr char kAlbumStopped[] = "已终止";
inline constexpr char kSkipNoPhotos[] = "没有获取到图片";
inline constexpr char kCountMismatch[] = "相册声明%d张，实际获取到%d张";
inline constexpr char kPhotoFailedLine[] = "下载失败：%1（%2）";
inline constexpr char kSpeedLine[] = "%1/秒，剩余%2";
inline constexpr char kRunProgress[] = "%1/%2张  %3/%4个相册";
inline constexpr char kQuitWhileBusy[] = "正在下载，确定要退出吗？";
// Why an album-list page gave nothing.
inline constexpr char kCannotConnect[] = "无法连接 %1：%2";
inline constexpr char kTimedOut[] = "连接超时";
inline constexpr char kHostUnknown[] = "找不到服务器";
inline constexpr char kConnectRefused[] = "连接被拒绝";
inline constexpr char kHttpStatus[] = "HTTP %1";

// Settings
inline constexpr char kBadParameters[] = "参数错误";
inline constexpr char kChooseFolder[] = "请选择文件保存目录：";

// The help of the file-name dialog's "前后缀说明" link, in its five pieces.
inline constexpr const char *kSaveSetHelp[] = {
    "设置前后缀，可以在图片本来的文件名前后加上指定的字符\n如：图片本来的文件名为：zqv77.jpg，"
    "如果前缀为空，后缀为_com\n则最后图片名将变为zqv77_com.jpg\n",
    "如果前缀为www_，后缀为_com\n则最后图片名将变为www_zqv77_com.jpg\n",
    "相册名那里前后缀一样\n同时，支持转义字符，当前后缀中含有转义字符时，程序会将转义字符转换为转义字符所表示的字符串\n",
    "转义字符如下（问号为英文的问号，相册名的转义字符只支持?1,?3,?9）：\n",
    "?1:相册名称\n?2:图片在相册中的序号\n?3:相册在列表中的序号(格式为：1,2,3...)\n?4:未定义\n?5:未定义\n"
    "?6:选中的相册数\n?7:总共的相册数(选中的+未选中的)\n?9:相册在列表中的序号(格式为：0001,0002,0003...)",
};

// Grid
inline constexpr char kThumbInterrupt[] = "模式转换未完成,是否中断?";
inline constexpr char kEmptyKeyword[] = "关键字不能为空";
// The %s is the reason or path as UTF-8 bytes; the same conversion rule holds as for kVersionLine.
inline constexpr char kCsvWriteFailed[] = "导出失败：%s";
// Written in the Windows file-dialog form: label, bar, pattern, double bar as the end. QFileDialog
// separates its filters with ";;" instead, so only the part before the first bar has the shape it
// understands.
inline constexpr char kCsvFilter[] = "导出后，自行调整列宽(*.csv)|*.csv||";

// Login browser
inline constexpr char kLoginCaption[] = "登录成功后手动关闭对话框";

// Empty album lists, per site
inline constexpr char kQzoneNumberOnly[] = "请直接输入QQ号进行下载";
// The second hint goes with PrepareQq(), which refuses a Qzone input unless pure digits remain
// after cutting. If that rule is relaxed, this text and kQzoneNumberOnly need changing too.
inline constexpr char kQzoneEmpty[] =
    "没有获取到相册，原因如下：\n\n1、可能是因为空间不是公开的，你哪个号能进入他的空间，"
    "就先在下载器的登录菜单里登录了那个号后再点获取相册\n\n2、下载QQ空间相册请直接输入QQ号进行下载";
// Asks for a home-page address because PrepareQq() takes the user's name from the part behind
// ".com/".
inline constexpr char kTencentWeiboEmpty[] =
    "没有获取到相册，可按以下步骤操作：\n\n1、请先在下载器的登录菜单里登录你的腾讯微博帐号(登录时勾上下次自动登录)"
    "\n\n2、输入你要下载的那个人的微博主页网址后，点获取相册列表";
inline constexpr char kQqGroupEmpty[] =
    "没有获取到相册，可按以下步骤操作：\n\n1、你哪个号加入了你要下载的QQ群，就先在下载器的登录菜单里登录那个QQ号"
    "\n\n2、输入你要下载的QQ群号后，点获取相册列表";
inline constexpr char kRenrenZhanEmpty[] =
    "1、没有获取到相册，需要你在登录菜单里登录一个人人帐号(登录时勾上下次自动登录)后重新获取";
inline constexpr char kSinaEmpty[] =
    "没有获取到相册，请在登录菜单里登录新浪(微博)帐号后重试,登录时勾上下次自动登录";
// Breaks its lines with \r\n where the neighbouring texts use \n, so code that splits or compares
// these messages by line must allow for both.
inline constexpr char kYupooEmpty[] =
    "没有获取到相册，如果你输入的网址正确，可能是因为被杀毒软件阻止了\r\n\r\n请按以下步骤操作\r\n\r\n"
    "1、将下载器添加到杀毒软件信任列表里\r\n2、重新打开下载器";
inline constexpr char kTaobaoEmpty[] =
    "没有获取到淘宝宝贝，如果是整店下载，需要在下载器的登录菜单里登录一个淘宝帐号后再获取";
inline constexpr char kHupuEmpty[] = "请先在登录菜单里登录虎扑帐号后重试(登录时勾上下次自动登录)";

// Qzone
inline constexpr char kQzoneError1[] = "QQ空间相册错误1";
inline constexpr char kNetworkBusy[] = "对不起，网络繁忙，请稍后再试！";
inline constexpr char kQzoneThrottled[] = "您的操作过于频繁";
// Ends in a question, so it needs a box with a yes and a no. The second line tells the user to
// fetch the album list again after verification, as the list on screen dates from before it.
inline constexpr char kQzonePrivateAsk[] = "加密或非公开空间，是否进行身份验证?\n(验证成功后请重新获取相册列表)";
inline constexpr char kQzonePasswordAsk[] = "加密相册，是否输入密码？";

// Questions several sites ask (NetEase, Baidu; Renren, Yupoo)
inline constexpr char kPrivateAlbumVerifyAsk[] = "为非公开相册,是否进行验证？\n\n验证成功后请手动关闭验证框";
inline constexpr char kAlbumPasswordAsk[] = "加密相册,是否输入密码";

// NetEase
inline constexpr char kNeteaseBadAddress[] = "输入网址有误，应该输入相册网址或首页网址";
inline constexpr char kNeteaseNotPublic[] = "该相册为非公开,如果该相册为私密相册,登录帐号后重新获取相册列表可下载";

// Renren
inline constexpr char kRenrenNotLoggedIn[] =
    "错误原因：\n1.你没有登录你的人人帐号(在登录菜单里登录,登录时需要勾上下次自动登录)\n2.你没有该相册的访问权限.";
inline constexpr char kRenrenHeadAlbum[] = "头像相册";
inline constexpr char kRenrenPhoneAlbum[] = "手机相册";
// Same characters as kNoteEncrypted, yet a constant of its own: rewording the note leaves this one
// unchanged.
inline constexpr char kRenrenPasswordAlbum[] = "加密相册";

// Shops (Taobao and Tmall, 1688, JD)
inline constexpr char kShopPageUnreadable[] = "获取信息出错,请将程序目录下的log.err文件发给作者,以便修改";
inline constexpr char kShopPageUnreadable2[] = "获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改";

// Yupoo
inline constexpr char kYupooLoginNeeded[] = "请先在登录菜单里登录你的又拍帐号,登录时勾上下次自动登录";

// Browser logins (imported from a browser's profile). They name sites and
// counts, never a cookie's value.
inline constexpr char kBrowserImportCaption[] = "从浏览器导入登录信息";
inline constexpr char kBrowserImported[] = "已从%s（用户资料“%s”）导入%d个登录cookie";
inline constexpr char kBrowserSiteCount[] = "%s：%d个";
inline constexpr char kBrowserNothingForSites[] =
    "%s的用户资料“%s”里没有本软件所支持网站的cookie：请先在该浏览器里登录要下载的网站，再导入";
inline constexpr char kBrowserOtherSites[] = "另有%d个其他网站的cookie，未导入";
inline constexpr char kBrowserNotFound[] = "没有找到%s的用户资料（找过：%s）";
inline constexpr char kBrowserNoProfile[] = "%s没有名为“%s”的用户资料（现有：%s）";
inline constexpr char kBrowserNoFolder[] = "找不到用户资料：%s";
inline constexpr char kBrowserNoDatabase[] = "用户资料里没有cookie数据库：%s";
inline constexpr char kBrowserCannotCopy[] = "无法读取cookie数据库：%s";
inline constexpr char kBrowserNotADatabase[] = "cookie数据库已损坏或不是SQLite数据库：%s（%s）";
inline constexpr char kBrowserUnknownFormat[] = "无法识别的cookie数据库格式：%s（%s），请更新本软件";
inline constexpr char kBrowserKeyFrom[] = "v11格式的cookie用%s里的“%s”解密";
inline constexpr char kBrowserKeyEmpty[] = "v11格式的cookie用空口令解密（浏览器没有使用密钥环）";
inline constexpr char kBrowserKeyringLocked[] =
    "%s已锁定：%d个v11格式的cookie无法解密，未导入；其他格式的cookie已导入。请解锁密钥环（打开一次该浏览器即可）后再导入";
inline constexpr char kBrowserKeyringNoItem[] =
    "密钥环里没有“%s Safe Storage”：%d个v11格式的cookie无法解密，未导入；其他格式的cookie已导入";
inline constexpr char kBrowserKeyringAbsent[] =
    "没有找到桌面密钥环（Secret Service或KWallet）：%d个v11格式的cookie无法解密，未导入；其他格式的cookie已导入";
inline constexpr char kBrowserUndecryptable[] = "%d个cookie的值无法解密（密钥不对或数据已损坏），已跳过";
inline constexpr char kBrowserStoreFailed[] = "%d个cookie无法写入本软件的cookie存储";
inline constexpr char kBrowserTooLarge[] = "%d个cookie过大（单个超过8KB，或同一网站合计超过32KB），未导入";
inline constexpr char kBrowserSessionCookies[] = "其中%d个会话cookie取自Firefox的会话记录";
inline constexpr char kBrowserSessionUnreadable[] =
    "Firefox的会话记录无法读取，会话cookie（不保存到cookies.sqlite的登录）未导入";
inline constexpr char kBrowserCannotStart[] = "导入线程创建失败，请重试";
// Settings files (the engine)
inline constexpr char kSoftDataWrongSize[] = "设置文件soft.dat已损坏（%lld字节，应为19808字节），已修复并重新保存。";
inline constexpr char kSoftDataSlotsReset[] = "设置文件soft.dat中有%d个站点的下载参数无法使用，已恢复为默认值。";
inline constexpr char kSettingsNotSaved[] = "无法写入设置文件夹%1，本次更改的设置和登录将不会被保存。";
} // namespace Text

// Labels of the desktop program's own controls, menus and dialogs.
namespace UiText {
// Main window controls
inline constexpr char kSiteLabel[] = "类型：";
inline constexpr char kInputLabel[] = "QQ号/网址：";
inline constexpr char kSavePathLabel[] = "保存路径：";
inline constexpr char kSetPath[] = "设置";
inline constexpr char kOpen[] = "打开";
inline constexpr char kSelectAll[] = "全选";
inline constexpr char kThumbnails[] = "预览图";
inline constexpr char kFind[] = "查找";
inline constexpr char kFilter[] = "筛选";
inline constexpr char kExport[] = "导出";
inline constexpr char kUpdateLink[] = "程序有更新";

// QQ sub-combo entries 0, 1, 2
inline constexpr char kQqSubQzone[] = "QQ空间相册";
// The entry's place in the combo must agree with QqSubType, whose values PrepareQq() switches on.
// Moving this label without the enum would send group numbers down another branch.
inline constexpr char kQqSubGroup[] = "QQ群相册";
inline constexpr char kQqSubWeibo[] = "腾讯微博相册";

// The menu's top-level popups
inline constexpr char kMenuLogin[] = "<登录>";
inline constexpr char kMenuSettings[] = "<设置>";
inline constexpr char kMenuImportExport[] = "<导入/导出>";
inline constexpr char kMenuTools[] = "<辅助功能>";
inline constexpr char kMenuHelp[] = "<帮助>";

// Login items
inline constexpr char kLoginQzone[] = "QQ空间/QQ群";
// The bracketed advice to tick automatic login repeats the condition that kTencentWeiboEmpty
// names; keep the two in step.
inline constexpr char kLoginTencentWeibo[] = "腾讯微博（登录时勾上下次自动登录）";
inline constexpr char kLoginBaidu[] = "百度";
inline constexpr char kLoginNetease[] = "网易";
inline constexpr char kLoginRenren[] = "人人";
inline constexpr char kLoginYupoo[] = "又拍（下载器没弹窗提示你登录，就不要在这里登录）";
inline constexpr char kLoginMoko[] = "美空";
inline constexpr char kLoginWeibo[] = "新浪微博（登录时勾上下次自动登录）";
inline constexpr char kLoginTaobao[] = "淘宝（强烈建议用小号登录）";
inline constexpr char kLogin56[] = "56";
inline constexpr char kLoginHupu[] = "虎扑";
inline constexpr char kLoginCustom[] = "自定义登录";

// Settings items
inline constexpr char kDownSetItem[] = "下载参数设置";
inline constexpr char kSaveSetItem[] = "文件名设置";
inline constexpr char kOptFixFormat[] = "修正图片格式";
inline constexpr char kOptFixOrder[] = "修正图片顺序";
inline constexpr char kOptSourceNameFile[] = "生成图片原始名文件";
inline constexpr char kOptThunderListOnly[] = "只生成迅雷下载列表";
inline constexpr char kOptOpenFolder[] = "下载完成后打开保存路径";
inline constexpr char kOptShopMainOnly[] = "只下载淘宝宝贝主图";
inline constexpr char kOptSkipDownloaded[] = "不下载以前下载过的图片";
// The label explains both states: ticked fetches the large size, unticked the original, which is
// slower. Reversing the option's meaning therefore needs a new label.
inline constexpr char kOptYupooBig[] = "又拍相册下载大图（不勾选为下载原图，下载原图速度更慢）";
inline constexpr char kOptShopDescOnly[] = "只下载宝贝描述里的图片";

// Import/export items (the popup is greyed)
inline constexpr char kExportDownloadFile[] = "导出下载文件";
inline constexpr char kExportThunderList[] = "导出迅雷下载列表";
inline constexpr char kImportDownloadFile[] = "导入下载文件并开始下载";

// Tools and help items
inline constexpr char kFileTool[] = "文件处理";
inline constexpr char kUsage[] = "使用说明";
inline constexpr char kFeedback[] = "问题反馈";
inline constexpr char kEnquiry[] = "软件咨询";
inline constexpr char kVersionInfo[] = "版本信息";

// Dialogs
inline constexpr char kDialogCaption[] = "设置";
inline constexpr char kOk[] = "确 定";
inline constexpr char kAboutOk[] = "确定";
inline constexpr char kDownSetGroup[] = "下载参数设置";
inline constexpr char kMinSize[] = "图片最小值(K)：";
inline constexpr char kMaxSize[] = "图片最大值(K)：";
inline constexpr char kThreads[] = "线程数(1~15)：";
inline constexpr char kTimeout[] = "超时(S, >=10)：";
inline constexpr char kFileNameGroup[] = "文件名";
inline constexpr char kDirGroup[] = "相册路径(相册名)";
inline constexpr char kPrefix[] = "前缀";
inline constexpr char kSuffix[] = "后缀";
inline constexpr char kReplace[] = "替换";
inline constexpr char kReplaceTo[] = "替换为";
inline constexpr char kNameSource[] = "文件名来源";
inline constexpr char kNameDescription[] = "描述";
inline constexpr char kNameIndex[] = "序号";
inline constexpr char kNameAddress[] = "网址";
inline constexpr char kDirAlbumName[] = "相册名";
inline constexpr char kDirNone[] = "无";
inline constexpr char kHelpLink[] = "前后缀说明";
inline constexpr char kAddressLabel[] = "网址：";
inline constexpr char kAboutProduct[] = "Sorvane";
inline constexpr char kAboutText[] = "多站点相册批量下载工具";
// Album grid headers
inline constexpr char kColNumber[] = "序号";
inline constexpr char kColName[] = "名称";
inline constexpr char kColCount[] = "数量";
inline constexpr char kColNotes[] = "备注";
inline constexpr char kColProgress[] = "进度";
// The download panel and its log
inline constexpr char kLogItem[] = "下载日志";
inline constexpr char kCopy[] = "复制";
inline constexpr char kNothingFound[] = "找不到";
inline constexpr char kFilteredCount[] = "相册列表(共%d个，筛选后%d个)";
inline constexpr char kEndFilter[] = "取消筛选";
inline constexpr char kMenuView[] = "<查看>";

// Importing logins from a browser
inline constexpr char kImportFromBrowser[] = "从浏览器导入登录信息…";
inline constexpr char kBrowserLabel[] = "浏览器：";
inline constexpr char kProfileLabel[] = "用户资料：";
inline constexpr char kChooseProfileFolder[] = "选择文件夹…";
inline constexpr char kBrowserNotInstalled[] = "%s（未找到）";
inline constexpr char kImportButton[] = "导入";
inline constexpr char kImporting[] = "正在导入……";
inline constexpr char kColSite[] = "网站";
inline constexpr char kColCookies[] = "cookie数";
inline constexpr char kCloseButton[] = "关闭";

// Find window
inline constexpr char kKeyword[] = "关键字:";
inline constexpr char kCaseSensitive[] = "区分大小写";
inline constexpr char kWholeCell[] = "全字匹配";
inline constexpr char kPrevious[] = "上一个";
inline constexpr char kNext[] = "下一个";
// This is the multiplication sign, two bytes in UTF-8, not the letter x. Read as Latin-1 it would
// show as two characters, so it needs Msg() like the Chinese labels.
inline constexpr char kClose[] = "×";

// Settings folder (About box, start-up)
inline constexpr char kSettingsFolderLabel[] = "设置文件夹：";
inline constexpr char kSettingsFolderFailed[] = "无法使用设置文件夹：%s";
// The %s is the settings folder as UTF-8 bytes; the text around it stays grammatical only with a
// path in that place.
inline constexpr char kInstanceNoAnswer[] = "本程序已在使用设置文件夹 %s，但没有响应。";
} // namespace UiText

