/*
 * Holds the window's labels as plain compile-time char arrays, grouped by the place where they are
 * shown. Being inline constexpr, each has one definition however many sources include the header.
 * VantrelDlg.cpp passes them through Msg() to get a QString while it builds its widgets. Rewording
 * most of them changes only what the user sees, but the login labels also serve as lookup keys,
 * and the sub-combo texts stand in an order that counts.
 */
#pragma once

// The labels of the desktop program's own controls, menus and dialogs: texts
// only the window shows. Message-box and status texts the core shares live in
// core/Messages.h; these follow the same form (UTF-8 literals, Msg()).

#include "core/Messages.h"

namespace UiText {
// Main window controls
inline constexpr char kSiteLabel[] = "类型：";
inline constexpr char kInputLabel[] = "QQ号/网址：";
inline constexpr char kSavePathLabel[] = "保存路径：";
inline constexpr char kSetPath[] = "设置";
inline constexpr char kOpen[] = "打开";
inline constexpr char kSelectAll[] = "全选";
inline constexpr char kThumbnails[] = "预览图";
// This and the next three become links. LinkHtml escapes them, so markup written here would be
// shown as typed.
inline constexpr char kFind[] = "查找";
inline constexpr char kFilter[] = "筛选";
inline constexpr char kExport[] = "导出";
inline constexpr char kUpdateLink[] = "程序有更新";

// QQ sub-combo entries 0, 1, 2
inline constexpr char kQqSubQzone[] = "QQ空间相册";
// BuildControls adds the three entries in this order and the chosen index goes unchanged into the
// core, so swapping two of them there would change what a number selects.
inline constexpr char kQqSubGroup[] = "QQ群相册";
inline constexpr char kQqSubWeibo[] = "腾讯微博相册";

// Menu 129: the top-level popups
inline constexpr char kMenuLogin[] = "<登录>";
inline constexpr char kMenuSettings[] = "<设置>";
inline constexpr char kMenuImportExport[] = "<导入/导出>";
inline constexpr char kMenuTools[] = "<辅助功能>";
inline constexpr char kMenuHelp[] = "<帮助>";

// Login items
inline constexpr char kLoginQzone[] = "QQ空间/QQ群";
// LoginAction finds an item by the text of its label, so the login labels must all differ: two
// equal ones would share one key.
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
// The space between the characters is part of the text, unlike in kAboutOk.
inline constexpr char kOk[] = "确 定";
inline constexpr char kAboutOk[] = "确定";
// Same text as kDownSetItem but a separate array, so rewording one leaves the other alone.
inline constexpr char kDownSetGroup[] = "下载参数设置";
inline constexpr char kMinSize[] = "图片最小值(K)：";
inline constexpr char kMaxSize[] = "图片最大值(K)：";
// The range is only text and enforces nothing; it has to be kept in step with the limits applied
// to the value.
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
} // namespace UiText
