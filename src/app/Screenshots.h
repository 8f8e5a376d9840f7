#pragma once

// The --list and --screenshots run: once the window is ready, asks for the
// album list of an input; when it has arrived, photographs the main window
// (list and thumbnail view), the find window, both settings dialogs, the
// login browser and a download (half-way, and ended with its log) into a
// folder as PNG files, then ends the program.

#include <QObject>
#include <QString>

#include <functional>

class CVantrelDlg;
class QWidget;

class CScreenshotRun : public QObject
{
    Q_OBJECT

public:
    CScreenshotRun(CVantrelDlg *window, int site, const QString &input, const QString &folder);

private:
    void OnReady();
    void AnswerMessageBoxes();
    void WaitFor(std::function<bool()> done, std::function<void()> then, int timeoutMs = 20000);
    void Save(const QImage &image, const QString &name);
    void ShotList();
    void ShotThumbnails();
    void ShotFind();
    void ShotDialogs();
    void ShotBrowser();
    void ShotDownload();
    void TickAlbums();
    void Finish();

    CVantrelDlg *m_window;
    int m_site;
    QString m_input;
    QString m_folder;
};
