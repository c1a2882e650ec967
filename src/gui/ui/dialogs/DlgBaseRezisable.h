#pragma once
// Base of the resizable dialogs: controls anchored to the dialog's corners or stretched,
// a size grip, the first size as the minimum, full-width separator lines and skinned
// push buttons (the default button keeps the system look).
#include "gui/ui/widgets/ToolTipViewer.h"

#include <QDialog>
#include <QList>
#include <QPointF>
#include <vector>

class CSparkButtonSkin;

// Anchor points as fractions of the dialog's size (0, 0 top-left; 1, 1 bottom-right).
constexpr QPointF TOP_LEFT(0, 0), TOP_RIGHT(1, 0), BOTTOM_LEFT(0, 1), BOTTOM_RIGHT(1, 1);

class CDlgBaseRezisable : public QDialog
{
    Q_OBJECT
public:
    CDlgBaseRezisable(int templateId, QWidget* parent);
    ~CDlgBaseRezisable() override;

    virtual bool OnInitDialog();
    void SkinButtons();
    // The control's top-left corner follows anchorTopLeft, its bottom-right corner
    // anchorBottomRight, as the dialog grows from its size at the call.
    void AddAnchor(QWidget* control, QPointF anchorTopLeft, QPointF anchorBottomRight = QPointF(-1, -1));
    int DoModal();

    CToolTipViewer& ToolTips() { return m_toolTips; }
    // y coordinates of full-width separator lines; derived dialogs append to it directly.
    std::vector<int> m_separatorLines;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    struct sAnchor
    {
        QWidget* control;
        QPointF topLeft, bottomRight;
        QRect start;
        QSize dialogStart;
    };
    int m_templateId;
    CToolTipViewer m_toolTips;
    QList<CSparkButtonSkin*> m_skinned;
    std::vector<sAnchor> m_anchors;
    bool m_initialised = false;
    class QSizeGrip* m_grip = nullptr;
};
