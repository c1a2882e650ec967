#pragma once
// Screens 2 "Werte" and 3 "Listen": a value list of the frame's meter in the values grid,
// with a filter edit and the list of value lists in the left pane. "Werte" lists the
// meter's own value groups; "Listen" the predefined and user-defined lists, with buttons
// to add, edit, delete and make a list the default. The lists, the grid and what the
// buttons do are the screen's content; the screen lays them out and draws their frame.
#include "gui/mainwindow/screens/Screen.h"

#include <QRect>

class CSparkColorEditWithPng;
class CValuesScreenContent;

class CScreenValues : public CScreen
{
    Q_OBJECT
public:
    static constexpr int IDC_FILTER = 1377;
    // The "Listen" pane is this much wider than its widest list title.
    static constexpr int LISTS_PANE_MARGIN = 30;

    void RecalcLayout() override;
    void WriteSettings(xmlNode* element) override;
    void ReadSettings(const xmlNode* element) override;

    CSparkColorEditWithPng* GetFilterEdit() const { return m_filter; }
    CValuesScreenContent* GetContent() const { return m_content; }
    QWidget* GetList() const;
    QWidget* GetGrid() const;

protected:
    // customLists: the "Listen" screen, whose pane has a button row.
    CScreenValues(bool customLists, unsigned paneTitleId, QWidget* parent);

    void paintEvent(QPaintEvent* e) override;
    void OnIconButton(int iconId) override;
    bool OnAppMessage(CAppEvent& message) override;

private:
    void DrawTitleButtons(CScreenDC& dc, const QPoint& title);

    bool m_customLists;
    unsigned m_paneTitleId;
    CSparkColorEditWithPng* m_filter;
    CValuesScreenContent* m_content;
    // Where the recording time stands; repainted every second while recording.
    QRect m_recordIndicator;
};

class CScreenUsmValues : public CScreenValues
{
    Q_OBJECT
public:
    explicit CScreenUsmValues(QWidget* parent = nullptr);
};

class CScreenCustomLists : public CScreenValues
{
    Q_OBJECT
public:
    explicit CScreenCustomLists(QWidget* parent = nullptr);
};
