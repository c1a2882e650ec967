#pragma once
// The size of a chart's JPEG export, preset with the chart window's client size.
#include "gui/ui/dialogs/DlgBase.h"

#include <QSize>

class CSparkColorEdit;

class CDlgPlotExportJpg : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 114;
    static constexpr int IDC_WIDTH = 1052, IDC_HEIGHT = 1053, IDC_PIXEL = 1051;

    CDlgPlotExportJpg(QWidget* parent, unsigned captionId, QSize preset);

    bool OnInitDialog() override;
    // Takes the size; the dialog stays open when it is not one an image may have.
    void OnOK();
    QSize GetSize() const { return m_size; }
    CSparkColorEdit* WidthEdit() const { return m_width; }
    CSparkColorEdit* HeightEdit() const { return m_height; }

private:
    unsigned m_captionId;
    QSize m_preset;
    QSize m_size;
    CSparkColorEdit* m_width;
    CSparkColorEdit* m_height;
};
