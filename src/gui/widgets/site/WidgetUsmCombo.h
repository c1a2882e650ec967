#pragma once
// The small strip of the main form that hosts the meter picker, which follows its frame.
#include "gui/ui/widgets/Widget.h"

class CUsmCombo;

class CWidgetUsmCombo : public CWidget
{
    Q_OBJECT
public:
    static constexpr int IDC_COMBO = 3121;
    // The size the widget asks of the main form.
    static constexpr int WIDGET_WIDTH = 160;
    static constexpr int WIDGET_HEIGHT = 40;

    explicit CWidgetUsmCombo(QWidget* parent = nullptr);

    CUsmCombo* GetCombo() const { return m_combo; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    CUsmCombo* m_combo;
};
