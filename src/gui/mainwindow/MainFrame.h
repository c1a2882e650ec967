#pragma once
// A main window showing one meter (or all meters) of the site. Minimal frame: it joins
// and leaves the application's frame list and holds a scrollable form; the menu bar, the
// main form and its screens come with the user-interface framework.
#include <QMainWindow>

class CUSM;
class QScrollArea;

class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    // selection: the selected meter, null for all meters; meter: the current meter.
    CMainFrame(CUSM* selection, CUSM* meter, int startScreen);
    ~CMainFrame() override;

    // Creates the window; true when the frame may be shown.
    bool CheckMissingValues(void* element);

    CUSM* GetSelection() const { return m_selection; }
    CUSM* GetCurrentUsm() const { return m_meter; }
    int GetStartScreen() const { return m_startScreen; }
    // The frame's form: the scrolling area that the scroll keys move.
    QScrollArea* GetFormScrollArea() const { return m_form; }
    void UpdateTitle();

protected:
    bool event(QEvent* event) override;

private:
    CUSM* m_selection;
    CUSM* m_meter;
    int m_startScreen;
    QScrollArea* m_form;
};
