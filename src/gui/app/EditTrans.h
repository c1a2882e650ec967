#pragma once
// A read-only edit that draws its text itself, white on its parent's picture. Like a
// system edit, it draws its text a few pixels inside its left edge, so that an edit placed
// that much left of a drawn line starts its text where the line does.
#include <QLineEdit>

class CEditTrans : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int TEXT_INSET = 3;

    explicit CEditTrans(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};
