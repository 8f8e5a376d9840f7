#pragma once

// The version check at the end of start-up. The update information comes
// from the address in the environment variable SORVANE_UPDATE_URL (empty by
// default: nothing is requested). The reply is plain UTF-8 text: the first
// non-empty line is the newest version text ("14.12.08.01", anything from a
// '#' on is ignored), the second the update address (http or https).

#include <QString>

#include <optional>

struct UpdateInfo {
    QString newest;  // newest version text
    QString address; // where the update is; empty when not an http(s) address
};

inline constexpr char kUpdateUrlVariable[] = "SORVANE_UPDATE_URL";

// The configured address of the update information; empty for none.
QString UpdateInfoAddress();
// The information in a reply; nullopt when it names no version.
std::optional<UpdateInfo> ParseUpdateInfo(const QString &reply);
// Fetches and parses the update information (a worker thread: it blocks).
std::optional<UpdateInfo> FetchUpdateInfo(const QString &address);
// Whether newest, as "版本号：%s" cut at '#', sorts after the program's own
// version text (code-unit order).
bool IsNewerVersion(const QString &newest);
// "版本号：" and the version: the About dialog's line.
QString VersionText(const QString &version);
// The version status line when there is no update: that the version is
// the newest only when an update check said so (checked), else only the
// version.
QString VersionLine(bool checked);
