#pragma once
// A read-only edit that draws its text itself, white on its parent's picture.
#include <QLineEdit>

class CEditTrans : public QLineEdit
{
    Q_OBJECT
public:
    explicit CEditTrans(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};
