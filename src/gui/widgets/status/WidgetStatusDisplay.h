#pragma once
// "Statusanzeige": the frame's meter summed up in six rows, each with a state icon: speed
// of sound, AGC, SNR, profile, swirl and the parameter check. A click on the parameter
// check's icon shows its details, a right click its menu.
#include "core/widgets/diagnosis/DiagnosisValues.h"
#include "gui/widgets/diagnosis/DiagnosisWidget.h"

#include <QRect>
#include <array>

class CParCheck;
class CUSM;

class CWidgetStatusDisplay : public CDiagnosisWidget
{
    Q_OBJECT
public:
    static constexpr int ROWS = 6;
    enum ERow { ROW_SOS = 0, ROW_AGC, ROW_SNR, ROW_PROFILE, ROW_SWIRL, ROW_PARCHECK };

    explicit CWidgetStatusDisplay(QWidget* parent = nullptr);

    // The state picture of each row, as the next paint draws them.
    std::array<int, ROWS> StateIcons() const;
    // Where the parameter check's icon stands.
    static QRect ParCheckRect();

    // What a right click on the parameter check's icon opens. The menu belongs to the
    // configuration windows, so the application hands it in; without one the click does
    // nothing.
    using ParCheckMenu = void (*)(QWidget* owner, CUSM* meter, CParCheck& check, const QPoint& globalPos);
    static void SetParCheckMenu(ParCheckMenu menu);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    CParCheck* ParCheck() const;
};
