#pragma once

#include <QString>
#include <QStringList>

// The current album's photos as the photo-add operation collects them and
// the worker pool downloads them. Entry i of the three lists is photo i.
// Written by the download thread only while no pool runs; read-only while
// the pool runs.
struct PhotoList {
    QStringList urls;      // address, optionally "\r\n" and a fall-back address
    QStringList fileNames; // file name inside folder
    QStringList headers;   // extra request header lines per photo, usually empty
    QString folder;        // target folder of the current album, ends with '/'

    int Count() const { return int(urls.size()); }
    void ClearEntries()
    {
        urls.clear();
        fileNames.clear();
        headers.clear();
    }
};
