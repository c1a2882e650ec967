/*
 * Runs the splash from showEvent, which centres the window and starts a single-shot timer, to
 * Close, where both the timeout and the user's input end. The window has the picture's size, so
 * painting the picture at 0, 0 covers it.
 */
#include "gui/app/DlgSplashScreen.h"

#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/ui/draw/ScreenDC.h"

#include <QGuiApplication>
#include <QScreen>

void PaintAboutPicture(QWidget* widget)
{
    CScreenDC dc(widget, true);
    dc.DrawPng(0, 0, IDP_ABOUT);
    dc.DrawVersionInfo();
}

CDlgSplashScreen::CDlgSplashScreen(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setWindowTitle(LoadLangString(IDS_PRODUCT_NAME));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(GetPngSize(IDP_ABOUT));
    m_timer.setSingleShot(true);
    m_timer.setInterval(SHOW_MS);
    connect(&m_timer, &QTimer::timeout, this, &CDlgSplashScreen::Close);
}

CDlgSplashScreen::~CDlgSplashScreen()
{
    ReleasePng(IDP_ABOUT);
}

void CDlgSplashScreen::showEvent(QShowEvent* e)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_timer.start();
    QDialog::showEvent(e);
}

bool CDlgSplashScreen::event(QEvent* e)
{
    // The base class sees the event first, but its answer is dropped for the closing events, which
    // are reported as handled.
    const bool handled = QDialog::event(e);
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        Close();
        return true;
    default:
        return handled;
    }
}

void CDlgSplashScreen::paintEvent(QPaintEvent*)
{
    PaintAboutPicture(this);
}

void CDlgSplashScreen::Close()
{
    // Stopped first, so that after an early close by key or mouse the timeout can't reject the
    // dialog a second time.
    m_timer.stop();
    reject();
}
