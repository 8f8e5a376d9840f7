#pragma once

// Where the program keeps its settings (soft.dat, the extended settings INI,
// cookies.txt with the logins, diagnostic dumps) and its thumbnail cache.
// Both front ends choose the folder by one rule, first match wins:
//
//   1. the --workdir option;
//   2. the environment variable SORVANE_HOME, when set and not empty;
//   3. the current folder, when it already holds a soft.dat (a portable
//      setup: the program and its settings in one folder);
//   4. the per-user folders: "Sorvane" in the configuration folder
//      ($XDG_CONFIG_HOME, else ~/.config) for the settings, and
//      "Sorvane/thumbnails" in the cache folder ($XDG_CACHE_HOME, else
//      ~/.cache) for the thumbnails.
//
// In the first three cases the thumbnails are the settings folder's "tmp".

#include <QString>

inline constexpr char kSettingsHomeVariable[] = "SORVANE_HOME";

struct SettingsLocation {
    enum class Source { Option, Environment, Portable, PerUser };
    Source source = Source::Option;
    QString folder;      // absolute, '/' separators, ending with '/'
    QString thumbnails;  // likewise
};

// Applies the rule to workDirOption (empty when --workdir was not given),
// the environment and the current folder. Nothing is created.
SettingsLocation ChooseSettingsLocation(const QString &workDirOption);

// Creates the settings folder, and a thumbnail folder outside it when
// withThumbnails, where they are missing: the folder itself with mode 0700
// (it holds the logins), missing parents as usual. False with error set when
// a folder cannot be made.
bool CreateSettingsLocation(const SettingsLocation &location, bool withThumbnails, QString &error);

// The rule in a few lines of English, for --help and the manual.
QString SettingsRuleText();
