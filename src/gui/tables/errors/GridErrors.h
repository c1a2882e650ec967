#pragma once
// The table of the errors screen: from its making on and then with each second's samples of
// the meters the errors active now, one row per error, of the frame's selected meter or, when the frame shows all
// meters, of every meter of the site. Errors of a meter that the log player replays are
// tinted.
#include "gui/ui/grid/SparkGrid.h"

class CGridErrors : public CSparkGrid
{
    Q_OBJECT
public:
    static constexpr int NAME_WIDTH = 150;
    static constexpr COLORREF LINK_FAILED_TEXT = 0x0000FF;

    explicit CGridErrors(QWidget* parent = nullptr);

    // Lists the errors now (each second's samples do it too).
    void Refresh();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void SetHeaders();
    void ApplyWidths();
    // Writes one row, appending it when the grid has fewer.
    void PutRow(int row, const QString& name, COLORREF tint, const QString& text, COLORREF fore, int icon);

    bool m_widthsUserManaged = false;
    bool m_inWidths = false;
};
