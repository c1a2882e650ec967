#pragma once
// What the "Werte" and "Listen" screens show and do, apart from their frame: the list of
// value lists (the meter's value groups or the predefined and user lists), the values grid,
// the current list and the screen's meter, the delayed filter and the recording clock. The
// screen that holds it draws its panels and buttons from GetTitle and GetButtons, passes its
// button clicks to OnIconButton and repaints when told; the content hears the screen's
// messages itself.
#include "gui/tables/lists/PaneButtons.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <libxml/tree.h>

class CGridValues;
class CListCustomLists;
class CUSM;
class QLineEdit;
class QWidget;
struct sValueList;
template <class T>
class TListHoverList;
using CValueListHoverList = TListHoverList<sValueList>;

// The pane's ("Listen" only) and title line's buttons as the screen draws them.
struct sValuesScreenButtons : sPaneButtons
{
    // "Listen" only: edit (628) for a list that is not predefined.
    bool editShown = false;
    bool editEnabled = false;
    // 697 (stop) while recording, else 643 (start).
    bool recording = false;
};

class CValuesScreenContent : public QObject
{
    Q_OBJECT
public:
    static constexpr int IDC_LIST = 1075;
    static constexpr int IDC_GRID = 1039;
    static constexpr int kRecordClockMs = 1000;
    // Only a pause in typing applies the filter.
    static constexpr int kFilterDelayMs = 500;

    // customLists: the "Listen" screen. The list and the grid become children of the screen
    // (the list asks the screen before its selection moves); the filter edit is the screen's.
    CValuesScreenContent(bool customLists, QWidget* screen, QLineEdit* filter);
    ~CValuesScreenContent() override;

    CValueListHoverList* GetList() const { return m_list; }
    // The "Listen" screen's list, null on "Werte".
    CListCustomLists* GetCustomLists() const;
    CGridValues* GetGrid() const { return m_grid; }
    sValueList* GetCurrentList() const { return m_current; }
    CUSM* GetScreenUsm() const { return m_meter; }

    // The title line: the meter's name and the list's title (a list over several meters
    // shows only its title and the several-meters icon); empty without a current list.
    QString GetTitle() const;
    bool ShowsSeveralUsmsIcon() const;
    sValuesScreenButtons GetButtons() const;
    // "Dauer" and the recording's running time; empty when the grid does not record.
    QString GetRecordingText() const;

    // A click on one of the buttons of GetButtons (its icon id).
    void OnIconButton(int iconId);
    // The frame's meter or its list of meters changed: the list is rebuilt for it.
    void OnMeterSelected();

    // The list's own children of the screen's element ("selectedlist").
    void WriteSettings(xmlNode* element) const;
    void ReadSettings(const xmlNode* element);

signals:
    void repaintNeeded();
    void layoutNeeded();
    // Every second while recording: the recording indicator shows the new time.
    void recordClockTicked();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool OnMessage(QEvent* e);
    // The list's selection becomes current (for the frame's meter when takeFrameMeter).
    void ShowSelection(bool takeFrameMeter);
    void OnListClicked();
    void OnRecordClock();

    bool m_customLists;
    QWidget* m_screen;
    QLineEdit* m_filter;
    CValueListHoverList* m_list;
    CGridValues* m_grid;
    sValueList* m_current = nullptr;
    CUSM* m_meter = nullptr;
    QTimer m_filterTimer;
    QTimer m_recordClock;
};
