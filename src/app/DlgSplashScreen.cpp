/*
 * Shows the product name in a frameless window that accepts itself on a timer or on a mouse click,
 * whichever comes first.
 */
#include "app/DlgSplashScreen.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

CDlgSplashScreen::CDlgSplashScreen(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Quorvalent"), this);
    QFont font = title->font();
    font.setPointSize(24);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    resize(420, 240);
    // With the dialog as context, the timer does not fire into it after it is destroyed.
    QTimer::singleShot(SHOW_MS, this, &QDialog::accept);
}

void CDlgSplashScreen::mousePressEvent(QMouseEvent*)
{
    accept();
}
