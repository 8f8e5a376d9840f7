// The album grid's CSV export: cells of any text (names from the sites)
// quoted into GBK lines.
// Input: cells ending in 0x01, rows ending in 0x02.

#include "FuzzInput.h"
#include "grid/MyGridCtrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    QList<QStringList> rows;
    bool breaks = false; // a cell holds a line break of its own
    for (const QByteArray &row : in.Rest().split('\x02')) {
        QStringList cells;
        for (const QByteArray &cell : row.split('\x01')) {
            cells << QString::fromUtf8(cell);
            breaks = breaks || cell.contains('\n') || cell.contains('\r');
        }
        rows << cells;
    }
    const QByteArray csv = CsvBytes(rows);
    // One line per row: quoting never ends a line or starts another. A
    // cell's own line break is written as it is, so such rows are left out.
    if (breaks)
        return 0;
    FUZZ_CHECK(csv.count("\r\n") == rows.size(), QString::fromLatin1(csv.toPercentEncoding()));
    qsizetype lines = 0;
    for (qsizetype at = 0; (at = csv.indexOf('\n', at)) >= 0; ++at)
        ++lines;
    FUZZ_CHECK(lines == rows.size(), QString());
    return 0;
}
