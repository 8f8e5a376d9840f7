#pragma once

// The start-up splash (CSplashScreenEx): a borderless picture shaped by its
// key colour, with a text drawn in white into a fixed rectangle. It fades in
// when shown and out when finished; Escape cancels the start.

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class CSplashScreenEx : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb kKeyColour = 0xffd47878; // RGB(212, 120, 120)

    CSplashScreenEx(const QPixmap &picture, const QString &text, QWidget *parent = nullptr);

    // Centred on the screen's working area, fading in.
    void ShowSplash();
    // Fades out and deletes itself.
    void Finish();

    QString Text() const { return m_text; }
    static QRect TextRect() { return QRect(QPoint(30, 50), QPoint(290, 159)); }

signals:
    // The user pressed Escape: the program ends.
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap m_picture;
    QString m_text;
};
