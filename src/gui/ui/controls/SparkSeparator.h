#pragma once
// A thin separator line for dialogs laid out by layouts: one pixel of the line colour
// across the widget's width, centred in its height.
#include <QWidget>

class CSparkSeparator : public QWidget
{
    Q_OBJECT
public:
    explicit CSparkSeparator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};
