#pragma once
// A grid with a tracking tooltip: over a body cell it shows the text GetCellToolTip gives,
// placed below and right of the cell (above it near the screen's bottom), in a
// fixed-pitch font so that columns in the text line up. The tip is a window of our own:
// it stays while the pointer is in the row (also through clicks) and lets the pointer
// through.
#include "gui/ui/grid/GridCtrl.h"

class CTipWindow;

class CToolGridCtrl : public CGridCtrl
{
    Q_OBJECT
public:
    explicit CToolGridCtrl(QWidget* parent = nullptr);

    // The tooltip of a body cell; xInCell is the pointer's distance from the cell's left.
    virtual QString GetCellToolTip(int row, int column, int xInCell);

    bool IsTipShown() const;
    CTipWindow* TipWindow() const { return m_tip; }
    int GetTipRow() const { return m_tipRow; }
    QString GetTipText() const { return m_tipText; }
    QPoint GetTipPlace() const { return m_tipPlace; }

    static constexpr int kMaxTipWidth = 400;
    // Where a tip for a cell at globalTopLeft goes on a screen of screenHeight.
    static QPoint TipPlace(const QPoint& globalTopLeft, int tipHeight, int screenHeight);

protected:
    bool viewportEvent(QEvent* e) override;

private:
    void TrackMouse(const QPoint& viewportPoint);
    void HideTip();

    CTipWindow* m_tip;
    int m_tipRow = -1;
    QString m_tipText;
    QPoint m_tipPlace;
};
