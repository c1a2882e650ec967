#pragma once
// The dashboard's picture of the meter: the meter body with its electronics and every
// transducer highlighted in warning or error colour, a state icon and label per path, the
// measuring unit's serial number in the caption, and a rich tooltip with the live values
// and active errors of the transducer under the mouse.
#include "gui/widgets/diagnosis/DiagnosisWidget.h"

#include <QString>
#include <array>

class CHtmlToolTip;

class CWidgetUsmElectronics : public CDiagnosisWidget
{
    Q_OBJECT
public:
    static constexpr int TIP_DELAY_MS = 200;

    explicit CWidgetUsmElectronics(QWidget* parent = nullptr);

    // The tooltip text at a point of the widget: a transducer's values and errors, the
    // electronics' errors, or empty.
    QString TipTextAt(const QPoint& point) const;
    // The serial-number caption text and its colour as the next paint draws them.
    QString SerialText() const;
    // The state icon of each path (3 or 6 entries used), as the next paint draws them.
    std::array<int, 6> PathIcons() const;
    // The state icon of the electronics, as the next paint draws it.
    int ElectronicsIcon() const;
    CHtmlToolTip* ToolTip() const { return m_tip; }

protected:
    void OnRefresh() override;
    void paintEvent(QPaintEvent* e) override;

private:
    // The active errors of the electronics (path -1) or of one path and direction.
    QStringList ActiveErrors(int path, int direction) const;
    int PathCount() const;

    CHtmlToolTip* m_tip;
};
