#pragma once
// The splash shown while the program starts: the program's picture with its version;
// closes after four seconds or on any key or mouse button.
#include <QDialog>
#include <QTimer>

class CDlgSplashScreen : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 118;
    static constexpr int SHOW_MS = 4000;

    explicit CDlgSplashScreen(QWidget* parent = nullptr);
    ~CDlgSplashScreen() override;

    // The timer that ends the splash (tests fire it).
    QTimer& Timer() { return m_timer; }

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void Close();

    QTimer m_timer;
};

// Paints the program's picture and the version line over the widget: the background of
// the About and splash dialogs.
void PaintAboutPicture(QWidget* widget);
