#pragma once

// The About dialog "关于": the icon, the product name, the version line and "确定".

#include <QDialog>

class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};
