#pragma once
// Base of the program's ordinary dialogs: the window background, dark labels, skinned
// push buttons, thin separator lines, tooltips, and, for a dialog larger than its
// monitor's work area, shrinking with scroll bars. When a dialog window is first shown its
// content (children and layout) moves into a scroll area that fills the dialog, so that a
// laid-out dialog can shrink below its layout's minimum and scroll like a placed one.
#include "gui/ui/widgets/ScrollMath.h"
#include "gui/ui/widgets/ToolTipViewer.h"
#include "gui/ui/widgets/WheelSteps.h"

#include <QDialog>
#include <QList>
#include <QRect>
#include <vector>

class CSparkButtonSkin;
class QScrollArea;
class QScrollBar;

// A child control by its control id (object name "ctrl<id>").
QWidget* FindCtrl(QWidget* parent, int id);
void SetCtrlId(QWidget* control, int id);
// The control, given its control id.
template <typename T> T* WithCtrlId(T* control, int id)
{
    SetCtrlId(control, id);
    return control;
}

class CDlgBase : public QDialog
{
    Q_OBJECT
public:
    CDlgBase(int templateId, QWidget* parent);
    ~CDlgBase() override;

    // Runs modal, blocking the owner's window only.
    int DoModal();

    // Derived dialogs call it first from their own OnInitDialog. Runs once, when the
    // dialog is first shown.
    virtual bool OnInitDialog();
    void SkinButtons();
    void AddLabelSeparator(QWidget* label, int style);
    void AddLabelSeparator(int labelId, int style) { AddLabelSeparator(FindCtrl(this, labelId), style); }
    void AddSeparatorBetween(int idAbove, int idBelow);
    void AddSeparatorBetweenWnds(QWidget* above, QWidget* below);
    void AddSeparatorRect(const QRect& rect);

    int GetTemplateId() const { return m_templateId; }
    const std::vector<QRect>& GetSeparators() const { return m_separators; }
    int GetFullWidth() const { return m_fullWidth; }
    int GetFullHeight() const { return m_fullHeight; }
    CToolTipViewer& ToolTips() { return m_toolTips; }
    // The bar the fitting needed, null when the dialog fits its work area.
    QScrollBar* ScrollBar(Qt::Orientation orientation) const;
    // The widget that holds the dialog's controls once it is shown (the dialog before).
    QWidget* Content() const;
    int GetScrollPos(Qt::Orientation orientation) const;
    // One scroll request in one direction.
    void Scroll(Qt::Orientation orientation, EScrollRequest request, int thumbPos = 0);
    // After controls of a shown laid-out dialog were shown or hidden: the window takes the
    // height its content now asks for (and any width it lacks) and is fitted to the work
    // area again, so that nothing moves out of sight.
    void FitToContent();
    // The work area the dialog is fitted to; the monitor's nearest to the dialog by default.
    void SetWorkAreaForTest(const QRect& workArea) { m_testWorkArea = workArea; }

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void PutContentInScrollArea();
    void GiveFirstFocus(QWidget* chosen);
    void FitToWorkArea();
    void Wheel(QWheelEvent* e);

    int m_templateId;
    CToolTipViewer m_toolTips;
    std::vector<QRect> m_separators;
    QList<CSparkButtonSkin*> m_skinned;
    int m_fullWidth = 0;
    int m_fullHeight = 0;
    bool m_initialised = false;
    bool m_fitted = false;
    QRect m_testWorkArea;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QScrollBar* m_h = nullptr;
    QScrollBar* m_v = nullptr;
    CWheelSteps m_wheel;
};
