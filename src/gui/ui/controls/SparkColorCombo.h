#pragma once
// The program's combo box: white rows with a PNG icon per item at the right end, a grey
// look when disabled and a hint text while a drop-down combo's text is empty. Drop-down
// lists and editable drop-downs are drawn alike.
#include "core/platform/Colour.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPointer>

class CSparkColorCombo;
class QPainter;

// The edit part of a drop-down combo: shows the hint while the combo's text is empty,
// also while it has the focus.
class CSparkColorComboEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CSparkColorComboEdit(CSparkColorCombo* combo);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    CSparkColorCombo* m_combo;
};

class CSparkColorCombo : public QComboBox
{
    Q_OBJECT
public:
    static constexpr COLORREF CLR_FACE = 0xFFFFFF;

    explicit CSparkColorCombo(QWidget* parent = nullptr);
    ~CSparkColorCombo() override;

    // Run-time creation: a drop-down (editable) or a drop-down list, placed at rect.
    bool Create(bool dropDown, const QRect& rect, QWidget* parent, int id);

    // One icon id per item, in item order; -1 for none.
    void AddItemIcon(int pngId);
    void RemoveItemIcon(int index);
    int GetItemIcon(int index) const;
    void SetCueText(const QString& text);
    QString GetCueText() const { return m_cueText; }
    void SetCueFormat(unsigned drawTextFlags);
    unsigned GetCueFormat() const { return m_cueFormat; }
    COLORREF GetCueColor() const { return m_cueColour; }
    void SetTextColor(COLORREF colour);

    // The width every row reserves at its right end: the first loadable icon's width.
    int GetIconWidth() const;
    // The height of a row in the open list: the closed combo's face, or the tallest icon.
    int GetRowHeight() const;
    // Draws one row (-1: the current selection, as in the closed combo).
    void DrawItem(QPainter& painter, const QRect& rect, int row, bool selected) const;
    // The width at which the closed combo shows the text whole, as DrawItem draws it.
    int WidthForText(const QString& text) const;

    static constexpr int kArrowWidth = 16;
    static constexpr int kTextIndent = 2;

protected:
    // The background of the closed combo's face and of unselected rows while enabled.
    virtual COLORREF GetFaceColor() const { return CLR_FACE; }

    void paintEvent(QPaintEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void SetUp();
    void EnsureEdit();
    void ColourEdit();
    void PlaceEdit();
    QRect FaceRect() const;

    QList<int> m_icons;
    QString m_cueText;
    unsigned m_cueFormat = 0;
    COLORREF m_cueColour = 0x808080;
    COLORREF m_textColour = 0x483F33;
    QPointer<CSparkColorComboEdit> m_edit;
};
