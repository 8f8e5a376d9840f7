#pragma once

// The main window's control numbers: the vocabulary the core uses to tell a
// front end which line, box or button it means.
enum Control : int {
    IDC_SAVE_PATH = 1000,     // save-path combo
    IDC_INPUT = 1001,         // input combo
    IDC_SITE = 1002,          // site combo
    IDC_GRID = 1003,          // album grid
    IDC_GET_LIST = 1004,      // "获取相册" / "终止获取"
    IDC_DOWNLOAD = 1005,      // "下载" / "终止下载"
    IDC_STATUS2 = 1006,       // second status line (progress)
    IDC_SET_PATH = 1007,      // "设置"
    IDC_OPEN = 1008,          // "打开"
    IDC_STATUS1 = 1009,       // first status line
    IDC_GRID_CAPTION = 1011,  // group box over the grid
    IDC_SELECT_ALL = 1012,    // "全选"
    IDC_NOTICE = 1013,        // notice line
    IDC_THUMBNAILS = 1014,    // "预览图"
    IDC_UPDATE_LINK = 1030,   // "程序有更新"
    IDC_VERSION_LINE = 1031,  // version status line
    IDC_FIND = 1034,          // "查找"
    IDC_QQ_SUB = 1035,        // QQ sub-combo
    IDC_FILTER = 1036,        // "筛选"
    IDC_EXPORT = 1037,        // "导出"
};
