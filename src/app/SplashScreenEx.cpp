/*
 * Shows a picture as a shaped, frameless window that fades in with ShowSplash and out with Finish.
 * Both animate windowOpacity, and the end of the fade-out closes the window. Escape is only
 * reported through cancelled; the window stays until Finish is called or it is closed otherwise.
 */
#include "SplashScreenEx.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>

namespace {

constexpr int kFadeInMs = 500;
constexpr int kFadeOutMs = 200;

} // namespace

CSplashScreenEx::CSplashScreenEx(const QPixmap &picture, const QString &text, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(picture), m_text(text)
{
    // Closing deletes the object, so it must be created with new and not touched once Finish has
    // run its course.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(m_picture.size());
    // The window's shape: every pixel that is not the key colour.
    setMask(QBitmap::fromImage(
        m_picture.toImage().createMaskFromColor(kKeyColour, Qt::MaskInColor)));
    setFocusPolicy(Qt::StrongFocus);
}

void CSplashScreenEx::ShowSplash()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Made transparent before show(), or the picture would flash up at full strength first.
    setWindowOpacity(0.0);
    show();
    raise();
    activateWindow();
    setFocus();
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kFadeInMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void CSplashScreenEx::Finish()
{
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kFadeOutMs);
    // Starts from the current opacity: called when the fade-in has reached 0.4, it goes down from
    // 0.4 without jumping to 1.
    fade->setStartValue(windowOpacity());
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &QWidget::close);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void CSplashScreenEx::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(10);
    font.setWeight(QFont::Normal);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(TextRect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, m_text);
}

void CSplashScreenEx::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
        return;
    }
    QWidget::keyPressEvent(event);
}
