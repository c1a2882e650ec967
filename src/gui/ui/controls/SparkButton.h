#pragma once
// The program's push button: a state gradient with a rounded frame, an optional PNG icon
// left or right of the text, or a round 30 x 30 icon-only button.
#include <QPushButton>

class QPainter;

class CSparkButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CSparkButton(QWidget* parent = nullptr);
    CSparkButton(const QString& text, QWidget* parent = nullptr);

    // With iconMode the button becomes a 30 x 30 round icon button (and stays one).
    void SetPng(int pngId, bool iconMode);
    void SetIconRight(bool iconRight);
    // The text wraps, with the icon at the bottom centre.
    void SetMultiline(bool multiline);
    int GetPng() const { return m_pngId; }
    bool IsIconMode() const { return m_iconMode; }
    bool IsHovered() const { return m_hovered; }

    // The state that paints a button: 0 disabled, 3 hovered, 2 focused, else 1.
    static int StateOf(const QPushButton* button, bool hovered);
    // Paints any push button in the program's look (skinned buttons use it too).
    static void PaintButton(QPushButton* button, int pngId, bool iconMode, bool iconRight, bool multiline,
                            bool hovered);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int m_pngId = -1;
    bool m_iconMode = false;
    bool m_iconRight = false;
    bool m_multiline = false;
    bool m_hovered = false;
};

// Gives the push buttons of a dialog the program's look without replacing them.
class CSparkButtonSkin : public QObject
{
public:
    explicit CSparkButtonSkin(QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};
