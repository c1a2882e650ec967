#pragma once
// A one-line label that draws a text too long for it elided in the middle; a path keeps its
// file name whole while there is room for it, and the folders give way.
#include <QLabel>

class CElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CElidedLabel(QWidget* parent = nullptr);

    // The text as the label draws it at its width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};
