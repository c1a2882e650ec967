#pragma once
// An edit field with a hint and a PNG at its right end: a search icon while empty, a
// clear icon while it holds text (a click on it empties the field).
#include "core/platform/Colour.h"

#include <QLineEdit>

class CSparkColorEditWithPng : public QLineEdit
{
    Q_OBJECT
public:
    explicit CSparkColorEditWithPng(QWidget* parent = nullptr);

    void SetPngs(int emptyIconId, int textIconId);
    void SetCueText(const QString& text);
    void SetCueFormat(unsigned drawTextFlags);
    void SetTextColor(COLORREF colour);
    int GetIconLeft() const { return m_iconLeft; }

    // Width of the system's small icon: the clear icon's click zone.
    static constexpr int kSmallIconWidth = 16;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int CurrentIcon() const;
    void UpdateMargins();

    QString m_cueText;
    unsigned m_cueFormat = 0;
    COLORREF m_cueColour = 0x808080;
    COLORREF m_textColour = 0x483F33;
    int m_iconLeft = 0;
    int m_emptyIcon = -1;
    int m_textIcon = -1;
};
