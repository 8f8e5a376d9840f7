#include "core/SiteSettings.h"

#include "core/Messages.h"
#include "core/SiteTable.h"
#include "download/PhotoNaming.h"

#include <QList>

#include <utility>

namespace {

constexpr OptionItem kOptionItems[] = {
    {"skip-downloaded", UiText::kOptSkipDownloaded, OPT_SKIP_DOWNLOADED},
    {"fix-order", UiText::kOptFixOrder, OPT_FIX_ORDER},
    {"fix-format", UiText::kOptFixFormat, OPT_FIX_FORMAT},
    {"source-name-file", UiText::kOptSourceNameFile, OPT_SOURCE_NAME_FILE},
    {"list-only", UiText::kOptThunderListOnly, OPT_THUNDER_LIST_ONLY},
    {"open-folder", UiText::kOptOpenFolder, OPT_OPEN_FOLDER},
    {"yupoo-big", UiText::kOptYupooBig, OPT_YUPOO_BIG},
    {"shop-main-only", UiText::kOptShopMainOnly, OPT_SHOP_MAIN_ONLY},
    {"shop-desc-only", UiText::kOptShopDescOnly, OPT_SHOP_DESC_ONLY},
};

// The download parameters and naming settings, in the dialogs' order.
enum class Field {
    MinSize, MaxSize, Threads, Timeout,
    NameSource, Prefix, Suffix, ReplaceFrom, ReplaceTo, DirMode, DirPrefix, DirSuffix, LengthLimit,
};

struct FieldKey {
    const char *key;
    Field field;
    SettingKind kind;
    const char *about;
};

constexpr FieldKey kFieldKeys[] = {
    {"min-size", Field::MinSize, SettingKind::Number, "photos smaller than this many KB are not kept"},
    {"max-size", Field::MaxSize, SettingKind::Number, "photos larger than this many KB are not kept; 0: no limit"},
    {"threads", Field::Threads, SettingKind::Number, "photos fetched at once, 1..15"},
    {"timeout", Field::Timeout, SettingKind::Number, "seconds a transfer may stall, 10 or more"},
    {"name-source", Field::NameSource, SettingKind::Choice,
     "file names from the photo's description, its index or its address"},
    {"prefix", Field::Prefix, SettingKind::Text, "put before each file name (escapes ?1..?9)"},
    {"suffix", Field::Suffix, SettingKind::Text, "put after each file name, before the extension"},
    {"replace-from", Field::ReplaceFrom, SettingKind::Text, "text replaced in file names (a|b for several)"},
    {"replace-to", Field::ReplaceTo, SettingKind::Text, "what it is replaced by (x|y for several)"},
    {"folder-mode", Field::DirMode, SettingKind::Choice, "album: a folder per album named after it; none: no album folder"},
    {"folder-prefix", Field::DirPrefix, SettingKind::Text, "put before the album folder's name (escapes ?1 ?3 ?9)"},
    {"folder-suffix", Field::DirSuffix, SettingKind::Text, "put after the album folder's name"},
    {"length-limit", Field::LengthLimit, SettingKind::Number,
     "file names are cut to this many characters minus the folder's length (fixed)"},
};

constexpr const char *kNameSources[] = {"description", "index", "address"};
constexpr const char *kDirModes[] = {"album", "none"};

bool IsDownloadField(Field field)
{
    return field == Field::MinSize || field == Field::MaxSize || field == Field::Threads || field == Field::Timeout;
}

QString ChoiceText(std::span<const char *const> words, quint8 value)
{
    return value < words.size() ? QLatin1String(words[value]) : QString::number(value);
}

// A choice as a word or its stored number.
std::optional<quint8> ReadChoice(std::span<const char *const> words, const QString &text)
{
    for (size_t i = 0; i < words.size(); ++i) {
        if (text.compare(QLatin1String(words[i]), Qt::CaseInsensitive) == 0 || text == QString::number(i))
            return quint8(i);
    }
    return std::nullopt;
}

std::optional<bool> ReadSwitch(const QString &text)
{
    const QString t = text.trimmed().toLower();
    for (const char *on : {"on", "1", "true", "yes"}) {
        if (t == QLatin1String(on))
            return true;
    }
    for (const char *off : {"off", "0", "false", "no"}) {
        if (t == QLatin1String(off))
            return false;
    }
    return std::nullopt;
}

QString *TextOf(SaveSet &set, Field field)
{
    switch (field) {
    case Field::Prefix: return &set.szPrefix;
    case Field::Suffix: return &set.szSuffix;
    case Field::ReplaceFrom: return &set.szReplaceFrom;
    case Field::ReplaceTo: return &set.szReplaceTo;
    case Field::DirPrefix: return &set.szDirPrefix;
    case Field::DirSuffix: return &set.szDirSuffix;
    default: return nullptr;
    }
}

std::optional<QString> *TextOf(DownSetTexts &texts, Field field)
{
    switch (field) {
    case Field::MinSize: return &texts.minSize;
    case Field::MaxSize: return &texts.maxSize;
    case Field::Threads: return &texts.threads;
    case Field::Timeout: return &texts.timeout;
    default: return nullptr;
    }
}

QString FieldValue(const DownSet &down, const SaveSet &save, Field field)
{
    switch (field) {
    case Field::MinSize: return QString::number(down.nMinSizeK);
    case Field::MaxSize: return QString::number(down.nMaxSizeK);
    case Field::Threads: return QString::number(down.nThreads);
    case Field::Timeout: return QString::number(down.nTimeout);
    case Field::NameSource: return ChoiceText(kNameSources, save.byNameSource);
    // Any mode but 0 means no album folder to the naming.
    case Field::DirMode: return ChoiceText(kDirModes, save.byDirMode == 0 ? 0 : 1);
    case Field::LengthLimit: return QString::number(kNamePathLimit);
    default: {
        SaveSet copy = save;
        return *TextOf(copy, field);
    }
    }
}

const FieldKey *FindField(const QString &key)
{
    for (const FieldKey &f : kFieldKeys) {
        if (key == QLatin1String(f.key))
            return &f;
    }
    return nullptr;
}

const OptionItem *FindOptionItem(const QString &key)
{
    for (const OptionItem &item : kOptionItems) {
        if (key == QLatin1String(item.key))
            return &item;
    }
    return nullptr;
}

} // namespace

std::span<const OptionItem> OptionItems()
{
    return kOptionItems;
}

QList<SiteSetting> ReadSiteSettings(const SoftData &data, int site)
{
    const DownSet down = data.GetDownSet(site);
    const SaveSet save = data.GetSaveSet(site);
    QList<SiteSetting> settings;
    for (const FieldKey &f : kFieldKeys) {
        SiteSetting s;
        s.key = QLatin1String(f.key);
        s.group = IsDownloadField(f.field) ? QStringLiteral("download") : QStringLiteral("naming");
        s.kind = f.kind;
        s.value = FieldValue(down, save, f.field);
        s.about = QLatin1String(f.about);
        s.settable = f.field != Field::LengthLimit;
        settings.append(s);
    }
    for (const OptionItem &item : kOptionItems) {
        SiteSetting s;
        s.key = QLatin1String(item.key);
        s.group = QStringLiteral("options");
        s.kind = SettingKind::Switch;
        s.value = (save.wOptions & item.bit) ? QStringLiteral("on") : QStringLiteral("off");
        s.about = QString::fromUtf8(item.text);
        s.offered = OptionOffered(item.bit, site);
        settings.append(s);
    }
    return settings;
}

QString SiteSettingKeyHelp()
{
    QString help;
    const auto line = [&help](const QString &key, const QString &values, const QString &about) {
        help += QStringLiteral("  %1=%2\n      %3\n").arg(key, values, about);
    };
    for (const FieldKey &f : kFieldKeys) {
        if (f.field == Field::LengthLimit)
            continue;
        QString values;
        switch (f.kind) {
        case SettingKind::Number: values = QStringLiteral("NUMBER"); break;
        case SettingKind::Text: values = QStringLiteral("TEXT"); break;
        case SettingKind::Choice:
            values = f.field == Field::NameSource ? QStringLiteral("description|index|address")
                                                  : QStringLiteral("album|none");
            break;
        case SettingKind::Switch: break;
        }
        line(QLatin1String(f.key), values, QLatin1String(f.about));
    }
    for (const OptionItem &item : kOptionItems)
        line(QLatin1String(item.key), QStringLiteral("on|off"), QString::fromUtf8(item.text));
    return help;
}

std::optional<DownSet> ApplyDownSetTexts(const DownSet &stored, const DownSetTexts &texts)
{
    const auto text = [](const std::optional<QString> &typed, quint16 value) {
        return typed ? *typed : QString::number(value);
    };
    return ValidateDownSet(text(texts.minSize, stored.nMinSizeK), text(texts.maxSize, stored.nMaxSizeK),
                           text(texts.threads, stored.nThreads), text(texts.timeout, stored.nTimeout));
}

QString BadDownSetText()
{
    return Msg(Text::kBadParameters)
        + QStringLiteral(" (threads 1..15, time-out 10 s or more, the minimum size not above the maximum, "
                         "0 for no maximum)");
}

bool ApplySiteSettings(SoftData &data, int site, const QStringList &assignments, QString &error)
{
    if (site < 0 || site >= kSiteTypeCount) {
        error = QStringLiteral("no site type %1").arg(site);
        return false;
    }
    SoftData changed = data;
    DownSetTexts downTexts;
    bool downGiven = false;
    SaveSet save = changed.GetSaveSet(site);
    QList<std::pair<const OptionItem *, bool>> switches; // in the order given

    for (const QString &assignment : assignments) {
        const qsizetype equals = assignment.indexOf(u'=');
        const QString key = assignment.left(equals).trimmed();
        const QString value = assignment.mid(equals + 1);
        if (equals <= 0) {
            error = QStringLiteral("expected KEY=VALUE: '%1'").arg(assignment);
            return false;
        }
        const auto bad = [&](const QString &expected) {
            error = QStringLiteral("%1: expected %2: '%3'").arg(key, expected, value);
            return false;
        };
        if (const OptionItem *item = FindOptionItem(key)) {
            const std::optional<bool> on = ReadSwitch(value);
            if (!on)
                return bad(QStringLiteral("on or off"));
            if (!OptionOffered(item->bit, site)) {
                error = QStringLiteral("%1 is not offered for %2 (the settings menu greys it)")
                            .arg(key, SiteComboText(site));
                return false;
            }
            switches.append({item, *on});
            continue;
        }
        const FieldKey *field = FindField(key);
        if (!field) {
            error = QStringLiteral("unknown setting '%1' (see sorvane-cli settings --help)").arg(key);
            return false;
        }
        if (field->field == Field::LengthLimit) {
            error = QStringLiteral("%1 is a fixed rule, not a setting").arg(key);
            return false;
        }
        if (std::optional<QString> *text = TextOf(downTexts, field->field)) {
            *text = value;
            downGiven = true;
        } else if (field->field == Field::NameSource) {
            const std::optional<quint8> source = ReadChoice(kNameSources, value.trimmed());
            if (!source)
                return bad(QStringLiteral("description, index or address"));
            save.byNameSource = *source;
        } else if (field->field == Field::DirMode) {
            const std::optional<quint8> mode = ReadChoice(kDirModes, value.trimmed());
            if (!mode)
                return bad(QStringLiteral("album or none"));
            save.byDirMode = *mode;
        } else {
            // What the file-name dialog keeps of its edit.
            *TextOf(save, field->field) = CutSaveSetText(value);
        }
    }

    if (downGiven) {
        const std::optional<DownSet> down = ApplyDownSetTexts(changed.GetDownSet(site), downTexts);
        if (!down) {
            error = BadDownSetText();
            return false;
        }
        changed.SetDownSet(site, *down);
    }
    // The option word is not the file-name dialog's: only the switches change it.
    save.wOptions = changed.Options(site);
    changed.SetSaveSet(site, save);

    // The two shop options exclude each other; asking for both at once has
    // no answer the menu could give.
    bool mainOn = false;
    bool descOn = false;
    for (const auto &[item, on] : std::as_const(switches)) {
        if (item->bit == OPT_SHOP_MAIN_ONLY)
            mainOn = on;
        if (item->bit == OPT_SHOP_DESC_ONLY)
            descOn = on;
    }
    if (mainOn && descOn) {
        error = QStringLiteral("shop-main-only and shop-desc-only exclude each other");
        return false;
    }
    for (const auto &[item, on] : std::as_const(switches)) {
        if (((changed.Options(site) & item->bit) != 0) != on)
            changed.ToggleOption(site, item->bit); // clears the other shop option as the menu does
    }
    data = changed;
    return true;
}
