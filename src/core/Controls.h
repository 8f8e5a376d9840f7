#pragma once

// The main window's controls: the vocabulary the core uses to tell a front
// end which line, box or button it means.
enum Control : int {
    IDC_SAVE_PATH,     // save-path combo
    IDC_INPUT,         // input combo
    IDC_SITE,          // site combo
    IDC_GRID,          // album grid
    IDC_GET_LIST,      // "获取相册" / "终止获取"
    IDC_DOWNLOAD,      // "下载" / "终止下载"
    IDC_STATUS2,       // second status line (progress)
    IDC_SET_PATH,      // "设置"
    IDC_OPEN,          // "打开"
    IDC_STATUS1,       // first status line
    IDC_GRID_CAPTION,  // group box over the grid
    IDC_SELECT_ALL,    // "全选"
    IDC_NOTICE,        // notice line
    IDC_THUMBNAILS,    // "预览图"
    IDC_UPDATE_LINK,   // "程序有更新"
    IDC_VERSION_LINE,  // version status line
    IDC_FIND,          // "查找"
    IDC_QQ_SUB,        // QQ sub-combo
    IDC_FILTER,        // "筛选"
    IDC_EXPORT,        // "导出"
};
