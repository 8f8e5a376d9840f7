// Cleaning texts into file and folder names, and the time-stamp fallback.

#include "text/FileName.h"

#include "PrintQt.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString S(const char16_t *text) { return QString::fromUtf16(text); }

// Takes a copy because SanitizeFileName edits its argument in place.
QString Sanitized(QString text, bool albumMode)
{
    SanitizeFileName(text, albumMode);
    return text;
}

} // namespace

TEST(FileName, CleansTextsIntoNames)
{
    struct Case {
        QString in, out;
    } cases[] = {
        {S(u"  a   b  "), S(u"a b")},
        {S(u"a&amp;b"), S(u"a&b")},
        {S(u"&lt;x&gt;&quot;"), S(u"x")},
        {S(u"&nbsp;x&nbsp;"), S(u"x")},
        {S(u"a/b\\c:d*e?f\"g<h>i|j"), S(u"abcdefghij")},
        {S(u"a\r\nb\u0007c"), S(u"abc")},
        {S(u"a\tb"), S(u"a_b")},
        {S(u"\ta b\t"), S(u"a b")},
        {S(u"\u3000名字\u3000"), S(u"名字")},
        // Blanks are folded before the refused characters go.
        {S(u"a  /  b"), S(u"a  b")},
        // Names made only of dots keep their length as ideographic stops.
        {S(u"."), S(u"\u3002")},
        {S(u".."), S(u"\u3002\u3002")},
        {S(u" ... "), S(u"\u3002\u3002\u3002")},
        {S(u"...abc..."), S(u"abc")},
        {S(u"a . "), S(u"a")},
        {S(u"./.."), S(u"")},
        {S(u". ."), S(u"")},
        {S(u"/?*"), S(u"")},
        // A dropped character never uncovers a name of dots or a leading dot.
        {S(u"\u0001 . ."), S(u"")},
        {S(u"\u0001 .a. "), S(u"a")},
        {QString::fromUtf16(u"x\0y", 3), S(u"xy")},
        // No control character (C0, DEL, C1) reaches a name: a terminal
        // listing the folder would obey it.
        {S(u"\u001b[31mred\u001b[0m"), S(u"[31mred[0m")},
        {S(u"a\u0001\u001f\u007f\u0080\u0085\u009b\u009fb"), S(u"ab")},
        {S(u"x\u00a0y"), S(u"x\u00a0y")}, // the first character after them stays
        {QString(1000, u'a'), QString(1000, u'a')},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Sanitized(c.in, false), c.out) << c.in.toStdString();
}

TEST(FileName, AlbumModeFallsBackToTheTimeStamp)
{
    const QRegularExpression stamp(QStringLiteral("^\\d{14}$"));
    for (const QString &in : {QString(), S(u"   "), S(u"/?*"), S(u". ."), S(u"\u0001 . ."),
                              QString(1000, u'a'), QString(5000, u'b')}) {
        const QString before = TimeStampName();
        const QString name = Sanitized(in, true);
        const QString after = TimeStampName();
        EXPECT_TRUE(stamp.match(name).hasMatch()) << name.toStdString();
        EXPECT_TRUE(before <= name && name <= after) << name.toStdString();
    }
    EXPECT_EQ(Sanitized(QString(999, u'a'), true), QString(999, u'a'));
    EXPECT_EQ(Sanitized(S(u".."), true), S(u"\u3002\u3002"));
    EXPECT_EQ(Sanitized(S(u" 相册 1 "), true), S(u"相册 1"));
}

TEST(FileName, TimeStampIsLocalTime)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QString name = TimeStampName();
    const QDateTime parsed = QDateTime::fromString(name, QStringLiteral("yyyyMMddhhmmss"));
    ASSERT_TRUE(parsed.isValid()) << name.toStdString();
    // The stamp drops the milliseconds and the clock may tick between the calls, hence the two
    // seconds of slack.
    EXPECT_LE(qAbs(parsed.secsTo(before)), 2);
}
