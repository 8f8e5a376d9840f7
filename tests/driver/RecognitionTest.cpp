// Address recognition: the site combo and the QQ sub-combo follow a typed
// address; the scheme of today's addresses does not matter.

#include "core/Recognition.h"

#include "DriverTestSupport.h"

#include <gtest/gtest.h>

TEST(Recognition, AddressSelectsSiteAndSubCombo)
{
    struct Case {
        const char *input;
        SiteChoice current;
        SiteChoice expected;
    } cases[] = {
        // QQ services: the sub-combo follows the host.
        {"http://user.qzone.qq.com/123456", {5, 2}, {0, 0}},
        {"http://t.qq.com/someone", {0, 0}, {0, 2}},
        {"https://t.qq.com/someone", {3, 1}, {0, 2}},
        {"http://qun.qq.com/air/#!/24680", {0, 2}, {0, 1}},
        // Table order: Sina is found before Weibo; both mean 4.
        {"http://weibo.sina.com/u/1", {0, 0}, {4, 0}},
        {"http://weibo.com/u/1", {0, 0}, {4, 0}},
        {"http://blog.sina.com.cn/someone", {0, 1}, {4, 1}},
        // The photo community is NetEase (2), never its own type 19.
        {"http://pp.163.com/someone/", {19, 0}, {2, 0}},
        {"http://xiangce.baidu.com/u/x", {0, 0}, {1, 0}},
        {"http://tieba.baidu.com/f?kw=x", {0, 0}, {1, 0}},
        {"http://www.renren.com/1", {0, 0}, {3, 0}},
        {"http://www.56.com/x", {0, 0}, {5, 0}},
        {"http://my.poco.cn/x", {0, 0}, {6, 0}},
        {"http://someone.yupoo.com/", {0, 0}, {7, 0}},
        {"http://photo.51.com/x", {0, 0}, {8, 0}},
        {"http://bbs.zol.com.cn/x", {0, 0}, {9, 0}},
        {"http://photo.pchome.com.tw/x", {0, 0}, {10, 0}},
        {"http://shop1.taobao.com/", {0, 0}, {11, 0}},
        {"http://detail.tmall.com/item.htm?id=1", {0, 0}, {11, 0}},
        {"http://shop.1688.com/", {0, 0}, {11, 0}},
        {"http://www.moko.cc/x", {0, 0}, {12, 0}},
        {"http://home.babytree.com/x", {0, 0}, {13, 0}},
        {"http://my.pconline.com.cn/x", {0, 0}, {14, 0}},
        {"http://my.hupu.com/x", {0, 0}, {15, 0}},
        {"https://item.jd.com/1.html", {0, 0}, {16, 0}},
        {"http://instagram.com/x", {0, 0}, {17, 0}},
        {"http://huaban.com/boards/1/", {0, 0}, {18, 0}},
        // A domain that stands only in the query counts too.
        {"http://www.example.org/go?to=www.jd.com", {3, 0}, {16, 0}},
        // An unsupported host keeps the site; site 0 still resets the sub-combo.
        {"http://www.example.org/", {7, 2}, {7, 2}},
        {"http://www.example.org/", {0, 2}, {0, 0}},
        // Not an address: nothing changes.
        {"123456", {5, 1}, {5, 1}},
        {"t.qq.com/someone", {3, 0}, {3, 0}},
        {"", {9, 0}, {9, 0}},
        // The domain at the very first character is not an address of it.
        {"qq.com http://x", {3, 0}, {3, 0}},
    };
    for (const auto &c : cases) {
        const SiteChoice got = RecogniseAddress(QString::fromUtf8(c.input), c.current);
        EXPECT_EQ(got.site, c.expected.site) << c.input;
        EXPECT_EQ(got.qqSub, c.expected.qqSub) << c.input;
    }
}

TEST(Recognition, HttpsBecomesHttpOnceAtTheStart)
{
    EXPECT_EQ(HttpForm(QStringLiteral("https://user.qzone.qq.com/1")), QStringLiteral("http://user.qzone.qq.com/1"));
    EXPECT_EQ(HttpForm(QStringLiteral("HTTPS://a/")), QStringLiteral("http://a/"));
    EXPECT_EQ(HttpForm(QStringLiteral("http://a/?u=https://b")), QStringLiteral("http://a/?u=https://b"));
    EXPECT_EQ(HttpForm(QStringLiteral("123")), QStringLiteral("123"));
    EXPECT_EQ(SiteTypeOfAddress(QStringLiteral("http://www.example.org/")), -1);
}
