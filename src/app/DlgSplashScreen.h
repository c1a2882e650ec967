#pragma once
// The splash shown while the program starts: closes after four seconds or on a click.
#include <QDialog>

class CDlgSplashScreen : public QDialog
{
    Q_OBJECT
public:
    static constexpr int SHOW_MS = 4000;

    explicit CDlgSplashScreen(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
