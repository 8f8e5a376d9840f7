// The CSV export: the byte rules, and which grid rows are written.

#include "GridFixture.h"

#include <QFile>

TEST(CsvBytes, CellRulesGbkAndLineEnds)
{
    struct Case {
        const char *what;
        QStringList cells;
        QByteArray line;
    };
    // The case with an apostrophe before a comma fixes the order of the rules: the apostrophe goes
    // first and leaves a lone comma, which then becomes ','. The other way round, the apostrophes
    // just put in would be taken out again.
    const Case cases[] = {
        {"plain cells, each followed by a comma", {"0001", "Spring", "   7", "", "", ""}, "0001,Spring,   7,,,,\r\n"},
        {"a comma becomes apostrophe comma apostrophe", {"a,b"}, "a','b,\r\n"},
        {"a double quote is doubled", {"say \"hi\""}, "say \"\"hi\"\",\r\n"},
        {"apostrophes are removed", {"it's 'x'"}, "its x,\r\n"},
        {"apostrophes go before the comma's stand-in", {"',"}, "',',\r\n"},
        {"text in GBK", {QString::fromUtf8("中文")}, "\xd6\xd0\xce\xc4,\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CsvBytes({c.cells}), c.line);
    }
    EXPECT_TRUE(CsvBytes({}).isEmpty()); // no header line, no byte-order mark
    EXPECT_EQ(CsvBytes({{"a"}, {"b"}}), QByteArray("a,\r\nb,\r\n"));
}

TEST_F(GridTest, ExportWritesTheRowsAfterTheFirst)
{
    AddAlbum(QString::fromUtf8("春天"), {}, 3);
    AddAlbum(QStringLiteral("Two"), {}, -1, ALBUM_ENCRYPTED);
    m_grid->csvPath = m_dir.filePath(QStringLiteral("albums.csv"));
    m_grid->ExportCsv();
    QFile file(m_grid->csvPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Row 0 is the header, so both albums are written. Each of the six cells ends in a comma, the
    // count 3 is padded to four characters, and the count -1 gives a text in its place.
    EXPECT_EQ(file.readAll(), QByteArray("0001,\xb4\xba\xcc\xec,   3,,,,\r\n"
                                         "0002,Two,\xce\xb4\xd6\xaa,\xbc\xd3\xc3\xdc\xcf\xe0\xb2\xe1,,,\r\n"));
    EXPECT_TRUE(m_grid->messages.isEmpty());

    // The thumbnail view leaves its first row of covers out the same way.
    for (int i = 3; i <= 7; ++i)
        AddAlbum(QStringLiteral("A%1").arg(i));
    ASSERT_TRUE(SwitchAndWait(true));
    // Seven albums at six to a row make two rows; row 0 holds albums 1 to 6, so the file gets only
    // the seventh and five empty cells.
    ASSERT_EQ(m_grid->GridRowCount(), 2);
    ASSERT_TRUE(m_grid->WriteCsv(m_grid->csvPath));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("7.A7,,,,,,\r\n"));
}

TEST_F(GridTest, ExportFailureIsReported)
{
    AddAlbums(1);
    // The folder does not exist, so the file cannot be created.
    m_grid->csvPath = m_dir.filePath(QStringLiteral("no/such/folder/albums.csv"));
    m_grid->ExportCsv();
    ASSERT_EQ(m_grid->messages.size(), 1);
    EXPECT_TRUE(m_grid->messages[0].startsWith(QString::fromUtf8("导出失败")));

    m_grid->messages.clear();
    m_grid->csvPath.clear(); // the dialog cancelled
    m_grid->ExportCsv();
    EXPECT_TRUE(m_grid->messages.isEmpty());
}
