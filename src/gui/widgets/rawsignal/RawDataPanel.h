#pragma once
// What the raw-data screen holds, in one widget that a screen places and that stands
// alone in tests: the path selector on the left, the raw-signal chart beside it and a line
// above the chart naming an imported file or counting the files of a running recording.
// The screen draws the title-line buttons RawDataTitleButtons names and passes clicks to
// OnButton.
#include "core/widgets/rawsignal/RawDataButtons.h"

#include <QWidget>
#include <vector>

class CUSM;
class CWidgetPERawData;
class CWidgetRawDataSelector;

class CRawDataPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PANE_WIDTH = 240;
    static constexpr int INFO_HEIGHT = 30;

    explicit CRawDataPanel(QWidget* parent = nullptr);

    void SetMeter(CUSM* meter);
    CWidgetPERawData* Chart() const { return m_chart; }
    CWidgetRawDataSelector* Selector() const { return m_selector; }

    std::vector<int> TitleButtons(int userLevel) const;
    // A click on a title-line button; the header display asks for its level as it opens.
    void OnButton(int iconId);
    // The line above the chart: the imported file and its meter, or the recording's count.
    QString InfoText() const;

signals:
    // The title line's buttons or texts may have changed.
    void StateChanged();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void StartRecording();
    void EditAttributes();

    CWidgetRawDataSelector* m_selector;
    CWidgetPERawData* m_chart;
};
