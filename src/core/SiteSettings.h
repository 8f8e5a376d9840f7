#pragma once

// A site slot's settings by name: the download parameters, the naming
// settings and the nine options, as the command line shows and changes them.
// Every change goes through the rules the desktop program's dialogs and menu
// use (ValidateDownSet, CutSaveSetText, ToggleOption, OptionOffered), so a
// value the dialogs would refuse is refused here too.

#include "core/SoftData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <span>

// One of the nine options of the settings menu.
struct OptionItem {
    const char *key;  // the name `settings --set` knows it by
    const char *text; // the menu item's text
    quint16 bit;
};

// The nine options in the settings menu's order.
std::span<const OptionItem> OptionItems();

enum class SettingKind {
    Number, // a decimal number
    Text,   // at most 38 characters
    Choice, // one of a few words
    Switch, // on or off
};

// One setting of a slot as it stands.
struct SiteSetting {
    QString key;     // as `settings --set KEY=VALUE` takes it
    QString group;   // "download", "naming" or "options"
    SettingKind kind = SettingKind::Number;
    QString value;   // as --set takes it: "5", "?2) ", "index", "on"
    QString about;   // what it does, in a few words
    bool offered = true; // false: an option the settings menu greys for this site
    bool settable = true; // false: a fixed rule shown for information
};

// Every setting of slot site, in the order the settings command prints them.
QList<SiteSetting> ReadSiteSettings(const SoftData &data, int site);

// The keys `settings --set` takes, with the values each accepts, one line each.
QString SiteSettingKeyHelp();

// Applies KEY=VALUE assignments to slot site of data, all or nothing: on an
// unknown key, a malformed assignment or a value the dialogs refuse, data is
// left as it was and error says why. The download parameters are checked
// together, as the download-parameters dialog checks its four edits (the
// error then starts with its message "参数错误"); texts are cut to what the
// file-name dialog keeps; an option greyed for the site, or both shop
// options switched on at once, is refused.
bool ApplySiteSettings(SoftData &data, int site, const QStringList &assignments, QString &error);

// The dialog's rule applied to download parameters typed for one run: each
// given text replaces the stored value, and the four must pass
// ValidateDownSet. nullopt when they do not.
struct DownSetTexts {
    std::optional<QString> minSize, maxSize, threads, timeout;
};
std::optional<DownSet> ApplyDownSetTexts(const DownSet &stored, const DownSetTexts &texts);

// What a refused set of download parameters is told: the dialog's message
// and the rule.
QString BadDownSetText();
