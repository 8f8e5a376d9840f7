// The Qzone pieces that stand alone: the request token, the cookie values,
// the access notes of an album and the addresses of a photo.

#include "sites/social/Qzone.h"

#include "DriverTestSupport.h"

#include "core/AlbumRecord.h"

#include <gtest/gtest.h>

TEST(Qzone, TokenFromSkey)
{
    EXPECT_EQ(ComputeGTK(QString()), 5381u);
    EXPECT_EQ(ComputeGTK(QStringLiteral("a")), 177670u);
    EXPECT_EQ(ComputeGTK(QStringLiteral("@AbCdE1234")), 1356624158u);
    // Wraps modulo 2^32 and drops the top bit, for any length.
    EXPECT_LE(ComputeGTK(QString(5000, u'\xffff')), 0x7FFFFFFFu);
}

TEST(Qzone, PrivValueGivesTheNote)
{
    const struct {
        const char *priv;
        quint32 flags;
    } cases[] = {
        {" 1", 0}, {" 3", ALBUM_PRIVATE}, {" 4", ALBUM_FRIENDS}, {" 6", ALBUM_FRIENDS},
        {" 5", ALBUM_ENCRYPTED}, {" 2", 0}, {"", 0},
        // The tests go in order: 3 before 4/6 before 5.
        {"35", ALBUM_PRIVATE}, {"56", ALBUM_FRIENDS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QzoneAlbumFlags(QLatin1String(c.priv)), c.flags) << c.priv;
}

TEST(Qzone, PhotoAddressesWithFallBack)
{
    const struct {
        const char *piece;
        const char *address;
    } cases[] = {
        {R"( "raw" : "http:\/\/r\/psbe?\/x.jpg", "pre" : "http:\/\/p\/a\/x.jpg", )",
         "http://r/psb?/x.jpg\r\nhttp://p/b/x.jpg"},
        // A raw upload's origin address gives its "/r/" copy.
        {R"( "raw_upload" : 1, "raw" : "", "origin_url" : "http:\/\/oh\/o\/y.jpg", "pre" : "http:\/\/p\/a\/y.jpg" )",
         "http://oh/r/y.jpg\r\nhttp://p/b/y.jpg"},
        {R"( "raw_upload" : 0, "raw" : "", "origin_url" : "http:\/\/oh\/o\/y.jpg", "pre" : "http:\/\/p\/a\/y.jpg" )",
         "http://oh/o/y.jpg\r\nhttp://p/b/y.jpg"},
        {R"( "raw" : "", "pre" : "http:\/\/p\/a\/z.jpg" )", "http://p/b/z.jpg"},
        // The preview is looked for after the origin address only.
        {R"( "pre" : "http:\/\/p\/a\/w.jpg", "origin_url" : "http:\/\/o\/o\/w.jpg" )", "http://o/o/w.jpg\r\n"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QzonePhotoAddress(QString::fromUtf8(c.piece)), QString::fromUtf8(c.address)) << c.piece;
}
