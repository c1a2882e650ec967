#pragma once
// A flat progress bar: the percentage bar on the window background.
#include <QProgressBar>

class CSparkProgressCtrl : public QProgressBar
{
    Q_OBJECT
public:
    explicit CSparkProgressCtrl(QWidget* parent = nullptr);
    // trunc(position x 100 / (upper - lower)); 0 when the range is empty.
    int GetPercent() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};
