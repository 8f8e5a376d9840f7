#include "NetTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// The numbered lines differ from each other, so a lost or repeated output block changes the text.
// The last line is cut to reach the exact size.
QByteArray Text(int size)
{
    QByteArray t;
    for (int i = 0; t.size() < size; ++i)
        t += "line " + QByteArray::number(i) + " of a page\n";
    t.truncate(size);
    return t;
}

} // namespace

TEST(Gunzip, InflatesGzipAndZlibOfAnySize)
{
    // Sizes around the 8192-byte output block.
    for (const int size : {0, 1, 8191, 8192, 8193, 300000}) {
        const QByteArray text = Text(size);
        // In zlib's window-bits convention 31 selects a gzip wrapper and 15 a zlib one. Gunzip has
        // to recognise either by itself.
        for (const int bits : {31, 15}) {
            bool complete = false;
            EXPECT_EQ(Gunzip(SimCompress(text, bits), &complete), text) << size << " bits " << bits;
            EXPECT_TRUE(complete) << size << " bits " << bits;
        }
    }
}

TEST(Gunzip, CutOrDamagedStreamGivesWhatCameOutWithCompleteClear)
{
    const QByteArray text = Text(100000);
    const QByteArray gz = SimCompress(text, 31);

    // Starts as true, so the check below proves that Gunzip clears the flag.
    bool complete = true;
    const QByteArray partial = Gunzip(gz.left(gz.size() / 2), &complete);
    EXPECT_FALSE(complete);
    EXPECT_FALSE(partial.isEmpty());
    // What comes out of half a stream must be a true prefix of the text, with no stray bytes at
    // the end.
    EXPECT_TRUE(text.startsWith(partial));

    QByteArray damaged = gz;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
    Gunzip(damaged, &complete); // caught by the trailer's check at the latest
    EXPECT_FALSE(complete);

    EXPECT_TRUE(Gunzip("not compressed at all", &complete).isEmpty());
    EXPECT_FALSE(complete);
    EXPECT_TRUE(Gunzip({}, &complete).isEmpty());
    EXPECT_FALSE(complete);
}

// A small reply may inflate to any size: inflation stops at the cap and says
// so, instead of holding what the reply would grow to.
TEST(Gunzip, InflationStopsAtTheCap)
{
    const QByteArray bomb = GzipOfZeros(100LL * 1024 * 1024);
    ASSERT_LT(bomb.size(), 1024 * 1024); // a small reply
    bool complete = true;
    bool tooLarge = false;
    const QByteArray out = Gunzip(bomb, &complete, &tooLarge);
    EXPECT_TRUE(tooLarge);
    EXPECT_FALSE(complete);
    EXPECT_LE(out.size(), kMaxReplyBytes);

    const QByteArray small = GzipOfZeros(3 * 1024 * 1024);
    EXPECT_EQ(Gunzip(small, &complete, &tooLarge).size(), 3 * 1024 * 1024);
    EXPECT_TRUE(complete);
    EXPECT_FALSE(tooLarge);
}
