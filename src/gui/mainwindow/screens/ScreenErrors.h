#pragma once
// Screen 7, "Fehler": the current errors of the frame's meter, or of all meters when the
// frame selects all, in the errors grid.
#include "gui/mainwindow/screens/Screen.h"

class CGridErrors;

class CScreenErrors : public CScreen
{
    Q_OBJECT
public:
    static constexpr int IDC_GRID = 1039;

    explicit CScreenErrors(QWidget* parent = nullptr);

    void RecalcLayout() override;
    CGridErrors* GetGrid() const { return m_grid; }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool OnAppMessage(CAppEvent& message) override;

private:
    CGridErrors* m_grid;
};
