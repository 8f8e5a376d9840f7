#include "core/ExtSettings.h"

#include "core/SiteTable.h"
#include "net/Fetcher.h"
#include "text/TextToolkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// What the integer read looks at of a value.
constexpr qsizetype kIntegerChars = 64;

// Blanks as the profile reader trims them; ^Z is an old end-of-file mark.
bool IsBlank(QChar c)
{
    return c.isSpace() || c.unicode() == 0x1a;
}

QStringView Trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text.at(begin)))
        ++begin;
    while (end > begin && IsBlank(text.at(end - 1)))
        --end;
    // The result points into the caller's text, so anything kept longer must be copied with
    // toString, as the CIni constructor does.
    return text.sliced(begin, end - begin);
}

// The file's text by its byte-order mark; without one, the ANSI code page.
QString DecodeProfile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return FromUtf16(QByteArrayView(bytes).sliced(2), false);
    if (bytes.startsWith("\xFE\xFF"))
        return FromUtf16(QByteArrayView(bytes).sliced(2), true);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    return FromCodePage(bytes, CP_ANSI);
}

// strtoul in base 10 with a 32-bit unsigned long, as the settings file's
// numbers have always been read.
quint32 ToUnsigned32(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        // Once past 32 bits the value is left alone, so a long run of digits can't wrap the 64-bit
        // accumulator back into range.
        if (!overflow) {
            value = value * 10 + (c - u'0');
            overflow = value > 0xFFFFFFFFu;
        }
    }
    if (overflow)
        return 0xFFFFFFFFu;
    const quint32 result = quint32(value);
    // Negation is modulo 2^32: "-5" becomes 0xFFFFFFFB, which GetInt's cast to qint32 turns back
    // into -5.
    return negative ? quint32(0u - result) : result;
}

// GetText decoding flags for the Qzone readers; the prefixes are matched
// exactly as written.
quint8 CharsetFlags(const QString &value)
{
    if (value.startsWith(u"UTF8"))
        return TEXT_UTF8;
    if (value.startsWith(u"ANSI"))
        return 0;
    if (value.startsWith(u"AUTO"))
        return TEXT_DETECT_UTF8;
    if (value.startsWith(u"BIG5"))
        return TEXT_BIG5;
    return 0;
}

} // namespace

void ReadExtSettings(const QString &workDir, ExtSettings &ext)
{
    ext.byQzoneV2Charset = 0;
    ext.byQzoneV3Charset = 0;
    ext.bTaobaoPriceInName = 0;
    ext.nTaobaoPriceDelta = 0;
    ext.byInstagramMode = 1;
    ext.sitePacing.clear();

    const CIni ini(QDir(workDir).filePath(QString::fromUtf8(kExtSettingsFileName)));
    if (!ini.Exists())
        return;

    const QString qzone = QStringLiteral("QQ空间");
    const QString taobao = QStringLiteral("淘宝");
    const QString ansi = QStringLiteral("ANSI");
    ext.byQzoneV2Charset = CharsetFlags(ini.GetString(qzone, QStringLiteral("V2编码"), ansi));
    ext.byQzoneV3Charset = CharsetFlags(ini.GetString(qzone, QStringLiteral("V3编码"), ansi));
    ext.byQzoneNameMode = quint8(ini.GetInt(qzone, QStringLiteral("取原始名方式"), 1));
    ext.bTaobaoPriceInName =
        ini.GetString(taobao, QStringLiteral("图片名中是否有价格"), QStringLiteral("无")).startsWith(u"有") ? 1 : 0;
    ext.nTaobaoPriceDelta = qint32(ini.GetInt(taobao, QStringLiteral("价格增减"), 0));
    ext.byInstagramMode = quint8(ini.GetInt(QStringLiteral("Instagram"), QStringLiteral("图片获取方式"), 1));
    // "weibo=0.5" is no site name and stays unread; "sina=0.5-1" paces Sina's page hosts.
    for (const SiteType &site : SiteTypes()) {
        const QString text = ini.GetString(QString::fromUtf8(kPacingSection), QLatin1String(site.shortName), {});
        if (const std::optional<Pacing> pacing = ParsePacing(text))
            ext.sitePacing.insert(site.listType, *pacing);
    }
}

CIni::CIni(const QString &path) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = DecodeProfile(file.readAll());

    Section *current = nullptr; // lines before the first section belong to none
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        // Either character ends a line, so CR LF yields an extra empty line, which is skipped
        // below.
        while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        const QStringView line = Trimmed(QStringView(text).sliced(pos, end - pos));
        pos = end + 1;

        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            const qsizetype close = line.lastIndexOf(u']');
            // A line with "[" but no "]" falls through and is read as a key line, so inside a
            // section "[x=1" gives the key "[x".
            if (close > 0) {
                m_sections.append({Trimmed(line.sliced(1, close - 1)).toString(), {}});
                // Taken again after each append, since growing the list may move the sections and
                // leave an older pointer dangling.
                current = &m_sections.last();
                continue;
            }
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || !current)
            continue;
        // Only the first '=' splits the line: "a=b=c" gives the key "a" and the value "b=c".
        current->keys.append({Trimmed(line.first(equals)).toString(), Trimmed(line.sliced(equals + 1)).toString()});
    }
}

bool CIni::Exists() const
{
    return QFileInfo::exists(m_path);
}

QString CIni::GetString(const QString &section, const QString &key, const QString &def) const
{
    for (const Section &s : m_sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        // Only the first section of that name is searched.
        for (const auto &[name, value] : s.keys) {
            if (name.compare(key, Qt::CaseInsensitive) != 0)
                continue;
            const qsizetype n = value.size();
            // At least two characters are needed, so that a lone quote isn't taken for both ends
            // of a pair.
            if (n >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
                return value.sliced(1, n - 2);
            // A key with nothing after '=' returns the empty value, not def; GetInt is where empty
            // means def.
            return value;
        }
        break;
    }
    return def;
}

qint64 CIni::GetInt(const QString &section, const QString &key, qint64 def) const
{
    const QString value = GetString(section, key, QString());
    if (value.isEmpty())
        return def;
    // The cut is limited to the value's size because first() must not reach past the end.
    // Overflowing input arrives as 0xFFFFFFFF and so comes back as -1.
    return qint32(ToUnsigned32(QStringView(value).first(qMin(value.size(), kIntegerChars))));
}
