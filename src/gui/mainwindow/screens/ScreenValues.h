#pragma once
// Screens 2 "Werte" and 3 "Listen": a value list of the frame's meter in the values grid,
// with a filter edit and the list of value lists in the left pane. "Werte" lists the
// meter's own value groups; "Listen" the predefined and user-defined lists, with buttons
// to add, edit, delete and make a list the default.
#include "gui/mainwindow/screens/Screen.h"

class CSparkColorEditWithPng;
class CWidgetSlot;

class CScreenValues : public CScreen
{
    Q_OBJECT
public:
    static constexpr int IDC_FILTER = 1377;
    static constexpr int IDC_LIST = 1075;
    static constexpr int IDC_GRID = 1039;

    void RecalcLayout() override;
    void WriteSettings(xmlNode* element) override;
    void ReadSettings(const xmlNode* element) override;

    CSparkColorEditWithPng* GetFilterEdit() const { return m_filter; }
    QWidget* GetList() const;
    QWidget* GetGrid() const;

protected:
    // customLists: the "Listen" screen, whose pane has a button row.
    CScreenValues(bool customLists, unsigned paneTitleId, QWidget* parent);

    void paintEvent(QPaintEvent* e) override;
    bool OnAppMessage(CAppEvent& message) override;

private:
    bool m_customLists;
    unsigned m_paneTitleId;
    CSparkColorEditWithPng* m_filter;
    CWidgetSlot* m_list;
    CWidgetSlot* m_grid;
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
