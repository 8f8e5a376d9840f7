#pragma once

// The About dialog "关于": the icon, the product name, the version line, the
// settings folder and "确定".

#include <QDialog>

class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(const QString &settingsFolder, QWidget *parent = nullptr);
};
