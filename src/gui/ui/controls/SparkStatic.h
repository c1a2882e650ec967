#pragma once
// A label in one of the text styles, or a picture at its top-left corner on the window
// background.
#include <QLabel>

class CSparkStatic : public QLabel
{
    Q_OBJECT
public:
    explicit CSparkStatic(QWidget* parent = nullptr);

    void SetStyle(int n);
    int GetStyle() const { return m_style; }
    // With resizeAndShow the static becomes 30 x 30 and shows the picture from then on.
    void SetPng(int pngId, bool resizeAndShow);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_style = 0;
    int m_pngId = -1;
    bool m_iconShown = false;
};
