// The text cipher and the program's stored enciphered texts.

#include "core/StoredTexts.h"
#include "text/Cipher.h"
#include "text/TextToolkit.h"

#include "PrintQt.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Reads up to the first NUL, so a text with an embedded NUL has to be built with an explicit
// length instead.
QString S(const char16_t *text) { return QString::fromUtf16(text); }

// Turns the bytes the cipher emits into the text Cipher() returns. "a2" is 61 32, complemented 9E
// CD, and so becomes "9ECD".
QString Hex(const QByteArray &emitted) { return QString::fromLatin1(ComplementHex(emitted, true)); }

} // namespace

TEST(Cipher, ComplementHex)
{
    // The sized constructor is needed, since a "\0" literal would convert to an empty array.
    EXPECT_EQ(ComplementHex(QByteArray(1, '\0'), true), QByteArray("FF"));
    EXPECT_EQ(ComplementHex("\xFF", true), QByteArray("00"));
    // 0x12 complements to 0xED and 0xAB to 0x54; the next line goes the same way back.
    EXPECT_EQ(ComplementHex("\x12\xAB", true), QByteArray("ED54"));
    EXPECT_EQ(ComplementHex("ED54", false), QByteArray("\x12\xAB"));
    EXPECT_EQ(ComplementHex("", true), QByteArray());

    // Every byte value has to survive the round trip, as two upper-case digits each: 256 bytes,
    // 512 digits.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QByteArray hex = ComplementHex(all, true);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{512}$")).match(QString::fromLatin1(hex)).hasMatch());
    EXPECT_EQ(ComplementHex(hex, false), all);
}

TEST(Cipher, EscapesAndHandComputedForms)
{
    // 'A' ^ 'B' = 0x03, complemented 0xFC.
    EXPECT_EQ(Cipher(QStringLiteral("A"), true, QStringLiteral("B")), QStringLiteral("FC"));

    // With the key "ab": 'l' = 'a' ^ CR, 'h' = 'b' ^ LF, and 'a' equals its key
    // byte; each is written as the key byte and its escape digit.
    const QString key = QStringLiteral("ab");
    // The XOR results are 0D, 0A and 00, which take the digits 2, 3 and 1. The key advances once
    // per plain byte, not per emitted byte, and starts over at 'a' for the third one.
    EXPECT_EQ(Cipher(QStringLiteral("lha"), true, key), Hex("a2b3a1"));
    EXPECT_EQ(Cipher(Hex("a2b3a1"), false, key), QStringLiteral("lha"));

    // The key enciphered with itself: every byte is the key byte and "1".
    const QByteArray keyBytes = ToGbk(kTextKey);
    QByteArray escaped;
    for (const char k : keyBytes)
        escaped.append(k).append('1');
    // With no third argument the key is kTextKey itself, which is what makes each XOR come out as
    // zero here.
    EXPECT_EQ(Cipher(kTextKey, true), Hex(escaped));
    EXPECT_EQ(Cipher(Hex(escaped), false), kTextKey);
}

TEST(Cipher, RoundTrips)
{
    // Starts at 1, because a NUL would end the text when it is enciphered.
    QString ascii;
    for (char16_t c = 1; c < 128; ++c)
        ascii += QChar(c);
    // The samples aim at the edges: nothing at all, line breaks in unusual orders, all of ASCII,
    // and 1202 GBK bytes that run through the 162-byte key several times. The last one equals the
    // key even past its end, so each byte needs an escape.
    const QString texts[] = {
        QString(),
        S(u"abc"),
        S(u"第一行\r\n第二行\n\r\n"),
        ascii,
        S(u"下载器").repeated(200) + S(u"\r\n"),
        kTextKey + kTextKey.left(3),
    };
    for (const QString &text : texts) {
        const QString enciphered = Cipher(text, true);
        // The star admits the empty text, whose enciphered form is empty too.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^([0-9A-F]{2})*$")).match(enciphered).hasMatch());
        // Undoes the hex step alone, to look at the bytes before they were complemented. NUL and
        // line-break bytes must not occur among them, since those XOR results are written as
        // escapes.
        const QByteArray emitted = ComplementHex(enciphered.toLatin1(), false);
        EXPECT_FALSE(emitted.contains('\0') || emitted.contains('\r') || emitted.contains('\n'));
        EXPECT_EQ(Cipher(enciphered, false), text) << text.toStdString();
    }

    // A text is enciphered up to its first NUL, as the stored C strings were.
    EXPECT_EQ(Cipher(QString::fromUtf16(u"ab\0cd", 5), true), Cipher(S(u"ab"), true));
}

TEST(Cipher, KeyIsEightyOneGbkCharacters)
{
    EXPECT_EQ(kTextKey.size(), 81);
    const QByteArray bytes = ToGbk(kTextKey);
    EXPECT_EQ(bytes.size(), 162);
    // ToGbk writes '?' for a character GBK lacks, so its absence shows that the whole key
    // converts. The 162 bytes are then two for each of the 81 characters.
    EXPECT_FALSE(bytes.contains('?'));
    EXPECT_EQ(FromCodePage(bytes, CP_GBK), kTextKey);
}

TEST(Cipher, MalformedInputGivesSomeTextWithoutHarm)
{
    // Two hexadecimal digits make at most one character; a digit without
    // its pair is dropped and anything but an upper-case hexadecimal digit
    // reads as '0', so junk can neither grow the text nor be read past.
    const QString junk[] = {S(u"XYZ"), S(u"F"), S(u"abcdef"), S(u"中文"), S(u"00FF00")};
    for (const QString &text : junk)
        EXPECT_LE(Cipher(text, false).size(), text.size() / 2) << text.toStdString();
    EXPECT_EQ(Cipher(S(u"F"), false), QString());
    EXPECT_EQ(Cipher(S(u"XYZ"), false), Cipher(S(u"00"), false));
    EXPECT_EQ(Cipher(S(u"abcdef"), false), Cipher(S(u"000000"), false));
    EXPECT_EQ(Cipher(S(u"中文"), false), Cipher(S(u"00"), false));

    // An escape cut off at the end reads as if the terminator followed.
    const QByteArray keyByte = ToGbk(kTextKey).left(1);
    EXPECT_EQ(ComplementHex(ToGbk(Cipher(Hex(keyByte), false)), true).size(), 2);

    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(random.bounded(0, 64), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        EXPECT_LE(Cipher(Hex(bytes), false).size(), bytes.size());
    }
}

TEST(StoredTexts, EachDeciphersToItsWording)
{
    const struct {
        StoredText which;
        const char16_t *plain;
    } texts[] = {
        {StoredText::MissingAddress, u"请输入QQ号或相册网址。\n\n除QQ空间外，其他网站请输入以http://开头的完整网址，然后点击“获取相册”。"},
        {StoredText::JdAddress, u"请输入京东商品页面的网址：在浏览器中打开要下载的商品，复制地址栏中的网址，粘贴到输入框后再点击“获取相册”。"},
        {StoredText::HuabanBoard, u"请输入花瓣画板的网址（网址中带有/boards/）^^在浏览器中打开要下载的画板，^复制地址栏中的网址，粘贴到输入框后再点击“获取相册”。"},
        {StoredText::NoAlbumChosen, u"请先在相册列表中勾选要下载的相册，再点击“下载”。"},
        {StoredText::ShopNotice, u"本宝贝的主图已加入下载列表。\n\n宝贝详情里的描述图片暂不支持下载，如需保存，请在浏览器中打开宝贝页面另存。"},
        {StoredText::Notice1688, u"没有读取到商品信息。\n\n请确认输入的是商品详情页或店铺的网址；如果页面要登录后才能查看，请先在“登录”菜单里登录帐号后重试。"},
        {StoredText::SplashText, u"Torvik多功能Sorvane\r\n\r\n正在加载站点列表，请稍候……\r\n按Esc键可取消启动"},
        {StoredText::UpdateNotice, u"发现新版本！\n\n点击“确定”后将打开下载页面，请下载安装新版本后再使用。"},
        {StoredText::VersionPrefix, u"已是最新版本，"},
        {StoredText::NoticeLine, u"提示：私密相册和要登录才能查看的相册，请先在“登录”菜单里登录帐号后再获取。"},
    };
    const QRegularExpression hex(QStringLiteral("^([0-9A-F]{2})+$"));
    for (const auto &t : texts) {
        const QString plain = S(t.plain);
        const QString stored = StoredCipherText(t.which);
        EXPECT_TRUE(hex.match(stored).hasMatch()) << int(t.which);
        // Checked in both directions, so changing a wording means changing the stored text and
        // this table together.
        EXPECT_EQ(stored, Cipher(plain, true)) << int(t.which);
        EXPECT_EQ(Deciphered(t.which), plain) << int(t.which);
    }
    // The carets are part of the deciphered text; deciphering does not turn them into line breaks.
    EXPECT_TRUE(Deciphered(StoredText::HuabanBoard).contains(u'^'));
    EXPECT_NE(Deciphered(StoredText::ShopNotice), Deciphered(StoredText::Notice1688));
    // A value outside the enumeration yields an empty string.
    EXPECT_EQ(StoredCipherText(StoredText(99)), QString());
}
