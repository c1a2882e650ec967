#pragma once
// The list of log kinds on the logs screen: the kinds the meter offers, by name. Its
// selection chooses what the logbook grid shows.
#include "gui/ui/widgets/SparkHoverList.h"

class CUSM;

class CListLogs : public CSparkHoverList
{
    Q_OBJECT
public:
    explicit CListLogs(QWidget* parent = nullptr);

    // Lists the kinds of the meter: the four the program keeps always, the substitute
    // values for an Expert when the meter's version is known, the archives while the meter
    // is reached over TCP with an answered link probe. The selected kind stays selected
    // while it is listed; otherwise the first row is (the parent is not told).
    void Fill(CUSM* meter);
    CUSM* GetMeter() const { return m_meter; }

    QString GetCurSelText() const { return GetItemText(GetCurSel()); }
    // The kind of the selected row; LOG_KIND_NONE when none is selected.
    int GetCurSelKind() const;
    // Selects the kind's row and tells the parent; nothing when the kind is not listed.
    void SelectKind(int kind);

protected:
    bool event(QEvent* e) override;

private:
    int KindOfRow(int row) const;
    int RowOfKind(int kind) const;

    CUSM* m_meter = nullptr;
};
