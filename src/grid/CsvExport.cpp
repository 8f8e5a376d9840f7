/*
 * Turns rows of cell texts into GBK bytes for a CSV file, one CRLF-ended line per row, with a
 * comma after each cell, the last one too.
 */
#include "grid/MyGridCtrl.h"

#include "text/TextToolkit.h"

QByteArray CsvBytes(const QList<QStringList> &rows)
{
    QByteArray bytes;
    for (const QStringList &row : rows) {
        QString line;
        for (QString cell : row) {
            // The apostrophes go first: the comma's stand-in brings its own.
            cell.remove(QLatin1Char('\''));
            cell.replace(QLatin1Char('"'), QLatin1String("\"\""));
            // The cell a,b becomes a','b.
            cell.replace(QLatin1Char(','), QLatin1String("','"));
            line += cell;
            line += QLatin1Char(',');
        }
        bytes += ToGbk(line);
        bytes += "\r\n";
    }
    return bytes;
}
